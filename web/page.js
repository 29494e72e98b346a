// The shell around the game: progress while the files load, full screen (and landscape) on request,
// the messages for what the browser lacks (WebGL, storage), and the page's frame counter, read by the
// tests as window.brisavelFrames.
(function () {
  var canvas = document.getElementById('canvas');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var fullscreenButton = document.getElementById('fullscreen');
  var notice = document.getElementById('notice');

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
      // "Downloading data... (12/345)" from the content package's loader.
      var match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (match) progress.style.width = (100 * Number(match[1]) / Number(match[2])) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '');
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
      if (frames.count === 1) tellCovered();
    },
    onGameEnded: function () {
      loading.classList.remove('done');
      status.textContent = 'The game has ended. Reload the page to sail again.';
    },
    onStorageUnavailable: function () {
      notice.textContent = 'Your results will not be kept: this browser does not let the game store them.';
      notice.hidden = false;
      notice.addEventListener('click', function () { notice.hidden = true; });
      setTimeout(function () { notice.hidden = true; }, 10000);
    },
    printErr: function (text) { console.warn(text); }
  };

  // The game draws with WebGL: without it, say so instead of loading what cannot run.
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl') && !probe.getContext('experimental-webgl')) {
    document.getElementById('bar').hidden = true;
    status.textContent = 'Brisavel needs WebGL, which this browser does not offer or has turned off. ' +
      'Turn on hardware acceleration (or WebGL) in the browser\'s settings and reload the page.';
    loading.classList.add('failed');
    return;
  }
  var script = document.createElement('script');
  script.src = 'brisavel.js';
  script.async = true;
  document.body.appendChild(script);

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
