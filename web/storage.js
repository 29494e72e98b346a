// The data folder /data lives in the browser's IndexedDB (IDBFS). The game starts only once the saved
// files are back in memory; every commit of the settings store asks for a sync, and so does the page
// being hidden or closed. Syncs never overlap: one asked for during another runs right after it.
// Each tab copies the whole folder back, so only one tab of the page may write it: the first holds a
// lock (Web Locks) while it lives; another tab plays on a copy of what was saved, keeps nothing, and
// the page says so once (the game says each save is not kept).
// Without IndexedDB (some private windows) or with the site's storage blocked, the game plays with its
// data folder in memory (Module.brisavelSyncs.noStorage), and the game says on its home screen that the
// results will not be kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    storageUnavailable('this browser gives the page no storage');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('brisavel-data');
  holdSavedData(function (held) {
    if (!held) heldByAnotherTab();
    FS.syncfs(true, function (error) {
      if (error) storageUnavailable('the browser refuses the page its storage (' + describe(error) + ')');
      removeRunDependency('brisavel-data');
    });
  });
});

// How long a tab waits for the lock: a reload's new page may ask before the old one has let it go.
var kLockWaitMs = 3000;

// Calls `then(true)` once this tab holds the saved data's lock, which it keeps until it closes, or
// `then(false)` when another tab keeps it. A browser without Web Locks writes as it always did.
function holdSavedData(then) {
  if (typeof navigator === 'undefined' || !navigator.locks || typeof AbortController === 'undefined') {
    then(true);
    return;
  }
  var waiting = new AbortController();
  var timer = setTimeout(function () { waiting.abort(); }, kLockWaitMs);
  navigator.locks.request('brisavel-saved-data', { signal: waiting.signal }, function () {
    clearTimeout(timer);
    then(true);
    return new Promise(function () { /* held while the page lives */ });
  }).catch(function (error) {
    if (error && error.name === 'AbortError') {
      then(false);
      return;
    }
    console.info('Saved data: no lock for it (' + describe(error) + '); this tab writes it as it is');
    then(true);
  });
}

function heldByAnotherTab() {
  Module.brisavelSyncs.disabled = true;
  console.info('Saved data: another tab of the game holds it; this tab plays on a copy and keeps nothing');
  if (Module.onSavedDataHeldElsewhere) Module.onSavedDataHeldElsewhere();
}

function describe(error) {
  return (error && (error.message || error.name)) || String(error);
}

function storageUnavailable(why) {
  Module.brisavelSyncs.disabled = true;
  Module.brisavelSyncs.noStorage = true;
  console.info('Saved data: ' + why + '; results are kept only while the page is open');
}

Module.brisavelSyncs = { running: false, again: false, done: 0, disabled: false, noStorage: false };
Module.brisavelPersist = function () {
  var syncs = Module.brisavelSyncs;
  if (syncs.disabled) return;
  if (syncs.running) {
    syncs.again = true;
    return;
  }
  syncs.running = true;
  // On the next turn of the event loop: the write that asked has finished by then.
  setTimeout(function () {
    FS.syncfs(false, function (error) {
      if (error) console.error('Saved data cannot be written: ' + describe(error));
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
