// SDL's audio code calls these runtime functions from inline JavaScript, which cannot declare what it
// uses: this empty function declares it for SDL, and the link keeps it.
mergeInto(LibraryManager.library, {
  brisavelSdlNeeds__deps: ['$autoResumeAudioContext', '$dynCall'],
  brisavelSdlNeeds: function () {},
});
