// The shell around the game: progress while the files load, full screen (and landscape) on request,
// the message for what the browser lacks (WebGL; the game itself says when it has no storage) and
// for a second tab, whose results another tab keeps, the text field for touch keyboards, the course
// files a player picks or drops, and the page's frame counter, read by the tests as
// window.brisavelFrames.
(function () {
  var canvas = document.getElementById('canvas');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var fullscreenButton = document.getElementById('fullscreen');
  var notice = document.getElementById('notice');
  var textEntry = document.getElementById('text-entry');
  var courseFiles = document.getElementById('course-files');

  var frames = { count: 0, intervals: [], work: [], last: 0, firstFrameAt: 0 };
  window.brisavelFrames = frames;

  // The message to turn a phone sideways (page.css) covers the game: it goes to the background, as for
  // a hidden tab, until the phone is turned back.
  var portrait = window.matchMedia('(orientation: portrait) and (max-width: 820px)');
  function tellCovered() {
    if (frames.count > 0) Module.ccall('brisavelSetCovered', null, ['number'], [portrait.matches ? 1 : 0]);
  }
  portrait.addEventListener('change', tellCovered);

  window.Module = {
    canvas: canvas,
    setStatus: function (text) {
      if (text) status.textContent = text;
    },
    monitorRunDependencies: function (left) {
      if (left === 0) status.textContent = 'Starting…';
    },
    onGameFrame: function (workMilliseconds) {
      var now = performance.now();
      if (frames.count === 0) {
        frames.firstFrameAt = now;
        progress.style.width = '100%';
        loading.classList.add('done');
      } else {
        frames.intervals.push(now - frames.last);
      }
      frames.work.push(workMilliseconds);
      // Keep the last ten minutes at most.
      if (frames.intervals.length > 36000) { frames.intervals.shift(); frames.work.shift(); }
      frames.last = now;
      frames.count++;
      if (frames.count === 1) {
        tellCovered();
        registerWorker();
      }
      dropUntakenTap();
    },
    onGameEnded: function () {
      loading.classList.remove('done');
      status.textContent = 'The game has ended. Reload the page to sail again.';
    },
    onTextEditing: function (box) { editText(box); },
    onTextBoxes: function (boxes) { tappableBoxes = boxes; },
    // "Export" on a watched replay: its file as a download.
    onReplayExport: function (name, bytes) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    },
    onSavedDataHeldElsewhere: function () {
      showNotice('Your results will not be kept in this tab: the game is open in another tab, which keeps them.');
    },
    onPickCourseFiles: function () {
      courseFiles.value = '';
      courseFiles.click();
    },
    printErr: function (text) { console.warn(text); }
  };

  // A message over the game for a few seconds, or until it is tapped.
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    notice.onclick = function () { notice.hidden = true; };
    setTimeout(function () { if (notice.textContent === text) notice.hidden = true; }, 10000);
  }

  // Courses made by players: the game's "Add a course" opens the page's file chooser, and course files
  // dropped on the page go the same way. Each file is handed to the game cut one byte past the game's
  // bound, so that a larger file is refused without being read whole; the game checks the rest and
  // keeps the course in the data folder, which is then synced to the browser's storage. The course
  // choice says the outcome; elsewhere the page does.
  var handing = false;
  function handCourseFiles(fileList) {
    var files = Array.from(fileList || []);
    if (files.length === 0 || handing || frames.count === 0) return;
    handing = true;
    var bound = Module.ccall('brisavelCourseFilesBegin', 'number', [], []);
    var path = Module.ccall('brisavelCourseFilePath', 'string', [], []);
    function finish() {
      handing = false;
      var outcome = Module.ccall('brisavelCourseFilesDone', 'string', [], []);
      Module.brisavelPersist();
      if (outcome) showNotice(outcome);
    }
    function hand(index, bytes) {
      Module.FS.writeFile(path, bytes);
      if (!Module.ccall('brisavelCourseFileAdd', 'number', ['string'], [files[index].name])) return finish();
      next(index + 1);
    }
    function next(index) {
      if (index === files.length) return finish();
      files[index].slice(0, bound).arrayBuffer().then(function (buffer) {
        hand(index, new Uint8Array(buffer));
      }, function () {
        hand(index, new Uint8Array(0));  // unreadable: the game says the file is no course
      });
    }
    next(0);
  }
  courseFiles.addEventListener('change', function () { handCourseFiles(courseFiles.files); });
  document.addEventListener('dragover', function (event) {
    if (event.dataTransfer && Array.from(event.dataTransfer.types).indexOf('Files') >= 0) event.preventDefault();
  });
  document.addEventListener('drop', function (event) {
    if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    handCourseFiles(event.dataTransfer.files);
  });

  // Text entry: while a text box of the game edits, the page's own text field lies over it and has the
  // focus, so that a touch screen opens its keyboard (a canvas gets none) and an input method composes
  // into it. Every change of the field (typing, deletions, a composition committed, a paste, a
  // correction) goes to the game as the keys that make it: deletions back to where the two texts part,
  // then the rest typed. The field then takes the game's text back, cut and cleaned by its rules.
  var editing = false;
  function editText(box) {
    tappedAtFrame = -1;
    if (!box) {
      editing = false;
      textEntry.hidden = true;
      textEntry.blur();
      return;
    }
    placeField(box);
    if (!editing) {
      editing = true;
      textEntry.value = editedText();
    }
    if (document.activeElement !== textEntry) {
      textEntry.hidden = false;
      textEntry.focus();
    }
  }
  function placeField(box) {
    var scale = canvas.clientWidth / canvas.width;
    textEntry.style.left = (box.x * scale) + 'px';
    textEntry.style.top = (box.y * scale) + 'px';
    textEntry.style.width = (box.width * scale) + 'px';
    textEntry.style.height = (box.height * scale) + 'px';
  }

  // Some browsers (iOS's) open a keyboard only for a field focused within the tap itself, and the game
  // sees a tap only at its next frame: a tap on a shown text box of the game focuses the field at once.
  // Should the game not begin editing after all (another dialog took the tap), the field goes again.
  var tappableBoxes = [];
  var tappedAtFrame = -1;
  function focusOnTap(clientX, clientY) {
    var bounds = canvas.getBoundingClientRect();
    var scale = canvas.width / bounds.width;
    var x = (clientX - bounds.left) * scale, y = (clientY - bounds.top) * scale;
    var box = tappableBoxes.find(function (b) {
      return x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height;
    });
    if (!box) return;
    placeField(box);
    textEntry.hidden = false;
    textEntry.focus();
    if (!editing) tappedAtFrame = frames.count;
  }
  function dropUntakenTap() {
    if (tappedAtFrame < 0 || editing || frames.count < tappedAtFrame + 10) return;
    tappedAtFrame = -1;
    textEntry.hidden = true;
    textEntry.blur();
  }
  canvas.addEventListener('touchend', function (event) {
    var touch = event.changedTouches[0];
    if (touch && event.touches.length === 0) focusOnTap(touch.clientX, touch.clientY);
  });
  canvas.addEventListener('mouseup', function (event) {
    if (event.button === 0) focusOnTap(event.clientX, event.clientY);
  });
  function editedText() { return Module.ccall('brisavelEditedText', 'string', [], []); }
  function codePoints(text) { return Array.from(text); }
  function sendChange() {
    var before = codePoints(editedText());
    var after = codePoints(textEntry.value);
    var same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) same++;
    for (var i = before.length; i > same; i--) Module.ccall('brisavelDeleteBackward', null, [], []);
    if (after.length > same) Module.ccall('brisavelTypeText', null, ['string'], [after.slice(same).join('')]);
    var kept = editedText();
    if (textEntry.value !== kept) textEntry.value = kept;
  }
  textEntry.addEventListener('input', function (event) {
    if (!event.isComposing) sendChange();
  });
  textEntry.addEventListener('compositionend', sendChange);
  textEntry.addEventListener('keydown', function (event) {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      Module.ccall('brisavelPressReturn', null, [], []);
    }
  });

  // A replay file the player opens is watched in the game: written into the program's file system
  // under its own name, read there by the game, then removed.
  var openReplay = document.getElementById('open-replay');
  var replayFile = document.getElementById('replay-file');
  openReplay.addEventListener('click', function () { replayFile.click(); });
  replayFile.addEventListener('change', function () {
    var file = replayFile.files[0];
    replayFile.value = '';
    if (!file || frames.count === 0) return;
    file.arrayBuffer().then(function (buffer) {
      var where = '/tmp/' + file.name.replace(/[\/\\]/g, '_');
      Module.FS.writeFile(where, new Uint8Array(buffer));
      Module.ccall('brisavelWatchReplayFile', 'number', ['string'], [where]);
      Module.FS.unlink(where);
      canvas.focus();
    });
  });

  // The game draws with WebGL: without it, say so instead of loading what cannot run.
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl') && !probe.getContext('experimental-webgl')) {
    document.getElementById('bar').hidden = true;
    status.textContent = 'Brisavel needs WebGL, which this browser does not offer or has turned off. ' +
      'Turn on hardware acceleration (or WebGL) in the browser\'s settings and reload the page.';
    loading.classList.add('failed');
    return;
  }
  // Installable and playable offline: the worker keeps this build's files (web/service-worker.js). It
  // fetches them all again, so it starts once the game runs, not while the page loads them itself.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.info('The page will not work offline: ' + error.message);
    });
  }

  status.textContent = 'Loading…';
  window.brisavelLoad(Module, function (fraction) {
    progress.style.width = (100 * fraction) + '%';
    if (fraction >= 1) status.textContent = 'Starting…';
  }, function (error) {
    console.error('The game could not be loaded: ' + (error && error.message || error));
    status.textContent = 'The game could not be loaded. Check the connection and reload the page.';
    loading.classList.add('failed');
  });

  fullscreenButton.addEventListener('click', function () {
    var element = document.documentElement;
    var request = element.requestFullscreen || element.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(element)).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* not offered here: the page stays as it is */ });
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', function () {
    fullscreenButton.classList.toggle('hidden', !!document.fullscreenElement);
  });
})();
