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

  var status = document.getElementById('status');
  Module['setStatus'] = function (text) {
    if (status) status.textContent = text;
  };
  Module['soulwardStarted'] = function () {
    if (status) status.style.display = 'none';
    Module['soulwardReady'] = true;
  };
  Module['soulwardFailed'] = function () {
    Module['soulwardStartFailed'] = true;
    Module['setStatus']('The game could not start.');
  };

  // Persistent data: IndexedDB behind /persistent. Loaded before main runs; written back after
  // every change, one write-back at a time (a change during one is written back when it ends).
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

  function inFolder(path) {
    return typeof path === 'string' && (path === FOLDER || path.indexOf(FOLDER + '/') === 0);
  }
  function watch(name, pathsOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      if (pathsOf.apply(null, arguments).some(inFolder)) storage.markDirty();
      return result;
    };
  }
  Module['preRun'].push(function () {
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    watch('write', function (stream) { return [stream && stream.path]; });
    watch('rename', function (from, to) { return [from, to]; });
    watch('unlink', function (path) { return [path]; });
    watch('rmdir', function (path) { return [path]; });
    watch('mkdir', function (path) { return [path]; });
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

  // Module.soulwardQuery('hero' | 'stats' | 'fire' | 'joystick') -> an object.
  Module['soulwardQuery'] = function (what) {
    return JSON.parse(Module['ccall']('soulward_query', 'string', ['string'], [what]));
  };
})();
