// Frees everything the engine keeps between frames and scenes: the running scene and scheduled work,
// sprite frames, textures, fonts, physics shapes, sounds and the settings store connection.
// Hosts call it when they shut down; test programs call it after their last test, so that a leak
// report names only what a test itself lost. Plug-ins stay loaded: the game may still hold their
// interfaces; whoever ends the process unloads them (PluginManager::unloadAll).
#pragma once

namespace eng {

void releaseEngineResources();

}  // namespace eng
