// The shell around the game: progress while the files load, full screen (and landscape) on request,
// and the page's frame counter, read by the tests as window.brisavelFrames.
(function () {
  var canvas = document.getElementById('canvas');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var fullscreenButton = document.getElementById('fullscreen');

  var frames = { count: 0, intervals: [], work: [], last: 0, firstFrameAt: 0 };
  window.brisavelFrames = frames;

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
    },
    onGameEnded: function () {
      loading.classList.remove('done');
      status.textContent = 'The game has ended. Reload the page to sail again.';
    },
    printErr: function (text) { console.warn(text); }
  };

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
