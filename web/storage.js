// The data folder /data lives in the browser's IndexedDB (IDBFS). The game starts only once the saved
// files are back in memory; every commit of the settings store asks for a sync, and so does the page
// being hidden or closed. Syncs never overlap: one asked for during another runs right after it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('brisavel-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('Saved data cannot be read: ' + error);
    removeRunDependency('brisavel-data');
  });
});

Module.brisavelSyncs = { running: false, again: false, done: 0 };
Module.brisavelPersist = function () {
  var syncs = Module.brisavelSyncs;
  if (syncs.running) {
    syncs.again = true;
    return;
  }
  syncs.running = true;
  // On the next turn of the event loop: the write that asked has finished by then.
  setTimeout(function () {
    FS.syncfs(false, function (error) {
      if (error) console.error('Saved data cannot be written: ' + error);
      syncs.running = false;
      syncs.done++;
      if (syncs.again) {
        syncs.again = false;
        Module.brisavelPersist();
      }
    });
  }, 0);
};

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.brisavelPersist();
  });
  window.addEventListener('pagehide', function () { Module.brisavelPersist(); });
}

// Without this the browser may clear the data folder under storage pressure; it may still say no.
if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
  navigator.storage.persist().catch(function () { /* the data stays, only without that promise */ });
}
