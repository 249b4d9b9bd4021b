// The page's side of the browser front-end, run before the game's code: arguments from the page
// address, the persistent data folder, sound that waits for the player's first touch, and the
// query hook for tests.
(function () {
  var params = new URLSearchParams(window.location.search);
  var args = [];
  ['scene', 'seed'].forEach(function (k) {
    if (params.get(k)) args.push('--' + k, params.get(k));
  });
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');
  Module['preRun'] = [].concat(Module['preRun'] || []);

  // The loading screen: the game's name and one bar for the two downloads, the code (counted
  // here, as it streams into the compiler) and the packed data (the runtime's "Downloading
  // data... (done/total)" lines); the last tenth is start-up.
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var downloads = {};
  var shown = 0;
  function show(fraction, text) {
    shown = Math.max(shown, Math.min(1, fraction));
    var percent = Math.round(shown * 100);
    if (fill) fill.style.width = percent + '%';
    if (bar) bar.setAttribute('aria-valuenow', String(percent));
    if (status) status.textContent = text || (percent >= 90 ? 'Starting\u2026' : 'Loading\u2026 ' + percent + '%');
  }
  function progress(name, done, total) {
    downloads[name] = {done: Math.min(done, total), total: total};
    var sum = 0, of = 0;
    for (var k in downloads) {
      sum += downloads[k].done;
      of += downloads[k].total;
    }
    // Until both have said how big they are, the known one counts for half.
    var fraction = of > 0 ? sum / of : 0;
    if (!downloads.code || !downloads.data) fraction /= 2;
    show(0.9 * fraction);
  }
  Module['setStatus'] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) progress('data', Number(m[1]), Number(m[2]));
    else if (/^Running/.test(text || '')) show(1, 'Starting\u2026');
  };
  Module['instantiateWasm'] = function (imports, receive) {
    var file = 'soulward.wasm';
    function fromBytes() {
      return fetch(file, {credentials: 'same-origin'})
        .then(function (r) { return r.arrayBuffer(); })
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }
    fetch(file, {credentials: 'same-origin'}).then(function (response) {
      // The build writes the code's size into the page: a compressed transfer's length is not it.
      var total = Number(bar && bar.getAttribute('data-code-bytes')) ||
                  (response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')));
      var counted = response;
      if (total > 0 && response.body && typeof ReadableStream === 'function') {
        var reader = response.body.getReader(), done = 0;
        progress('code', 0, total);
        counted = new Response(new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) return controller.close();
              done += part.value.length;
              progress('code', done, total);
              controller.enqueue(part.value);
            });
          }
        }), {headers: {'Content-Type': 'application/wasm'}});
      }
      if (typeof WebAssembly.instantiateStreaming !== 'function') return fromBytes();
      return WebAssembly.instantiateStreaming(counted, imports).catch(function (e) {
        console.warn('streaming compile failed, compiling after the download: ' + e);
        return fromBytes();
      });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (e) {
      console.error('the game code could not be loaded: ' + e);
      Module['soulwardFailed']();
    });
    return {};
  };
  Module['soulwardStarted'] = function () {
    if (loading) loading.style.display = 'none';
    Module['soulwardReady'] = true;
  };
  Module['soulwardFailed'] = function () {
    Module['soulwardStartFailed'] = true;
    if (bar) bar.style.display = 'none';
    if (status) status.textContent = 'The game could not start.';
  };

  // Persistent data: IndexedDB behind /persistent. Loaded before main runs; written back when the
  // game's file helpers say a file changed (markDirty), one write-back at a time (a change during
  // one is written back when it ends).
  var FOLDER = '/persistent';
  var storage = {ready: false, dirty: false, syncing: false, scheduled: false, saves: 0, lastError: null};
  storage.flush = function () {
    if (!storage.ready || !storage.dirty || storage.syncing) return;
    storage.dirty = false;
    storage.syncing = true;
    FS.syncfs(false, function (err) {
      storage.syncing = false;
      if (err) {
        // Left dirty for the next change or page hide to try again; no retry loop here.
        storage.lastError = String(err);
        console.warn('could not save game data: ' + err);
        storage.dirty = true;
        return;
      }
      storage.saves++;
      if (storage.dirty) storage.flush();
    });
  };
  storage.markDirty = function () {
    storage.dirty = true;
    if (storage.syncing || storage.scheduled) return;
    // A save often writes several files in one frame; they go back together.
    storage.scheduled = true;
    setTimeout(function () {
      storage.scheduled = false;
      storage.flush();
    }, 0);
  };
  Module['soulwardStorage'] = storage;

  Module['preRun'].push(function () {
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency('persistent-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('could not load game data: ' + err);
      storage.ready = true;
      removeRunDependency('persistent-data');
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storage.flush();
  });
  window.addEventListener('pagehide', function () { storage.flush(); });

  // Browsers start sound suspended until the player touches the page; OpenAL plays through
  // WebAudio contexts, which are resumed on every gesture until they run, and again when the page
  // is shown after being hidden.
  function resumeAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'pointerup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') resumeAudio();
  });
  Module['soulwardAudioState'] = function () {
    if (typeof AL === 'undefined' || !AL.contexts) return 'none';
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ctx) return ctx.state;
    }
    return 'none';
  };

  // Module.soulwardQuery('hero' | 'stats' | 'fire' | 'joystick' | 'choice') -> an object.
  Module['soulwardQuery'] = function (what) {
    return JSON.parse(Module['ccall']('soulward_query', 'string', ['string'], [what]));
  };
})();
