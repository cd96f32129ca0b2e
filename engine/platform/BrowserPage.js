// The page side of BrowserPage: saves kept in the browser's storage, the hidden/shown signal, the
// first frame, and the driver's entry for tests. Runs before the program starts.
(function () {
  // The save folder lives in memory while the game runs and is copied to IndexedDB after every
  // change; it is read back from there before the program starts.
  const kSaveDir = '/save';
  const page = {
    storageReady: false,
    storageError: null,
    firstFrameMs: null,
    syncs: 0,
  };
  Module.vornikPage = page;

  const args = Module['arguments'] || [];
  if (args.indexOf('--data') < 0) args.push('--data', kSaveDir);
  Module['arguments'] = args;

  // Paths written, renamed or deleted since the last copy. The copy is queued at once in one
  // transaction, so a copy started as the page goes away is already in the browser's hands.
  const dirty = new Set();
  let scheduled = false;
  page.syncStorage = function () {
    scheduled = false;
    if (!page.storageReady || dirty.size === 0) return;
    const db = IDBFS.dbs[kSaveDir];
    if (!db) return;
    const paths = Array.from(dirty);
    dirty.clear();
    const retry = function (err) {
      page.storageError = String(err);
      console.warn('vornik: the save could not be written to the browser storage: ' + err);
      paths.forEach(function (p) { dirty.add(p); });
    };
    let tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      retry(e);
      return;
    }
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    const ignore = function () {};
    paths.forEach(function (p) {
      if (FS.analyzePath(p).exists) {
        IDBFS.loadLocalEntry(p, function (err, entry) {
          if (!err) IDBFS.storeRemoteEntry(store, p, entry, ignore);
        });
      } else {
        IDBFS.removeRemoteEntry(store, p, ignore);
      }
    });
    // Committed now rather than when this task ends: a page being left runs no more tasks, and a
    // transaction still open then is thrown away.
    if (tx.commit) tx.commit();
    tx.oncomplete = function () { page.syncs++; };
    tx.onerror = function (e) {
      e.preventDefault();
      retry(tx.error);
    };
  };
  // A commit is several writes in one call into the game: copying once the call is over catches
  // the whole of it.
  function changed(path) {
    if (!page.storageReady || typeof path !== 'string') return;
    if (path.indexOf(kSaveDir + '/') !== 0) return;
    dirty.add(path);
    if (scheduled) return;
    scheduled = true;
    setTimeout(page.syncStorage, 0);
  }
  function watchWrites() {
    const wrap = function (name, pathsOf) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        pathsOf.apply(null, arguments).forEach(function (p) {
          changed(typeof p === 'string' ? PATH.normalize(p) : p);
        });
        return result;
      };
    };
    wrap('write', function (stream) { return [stream && stream.path]; });
    wrap('ftruncate', function (fd) { const s = FS.getStream(fd); return [s && s.path]; });
    wrap('truncate', function (p) { return [typeof p === 'string' ? p : p && p.path]; });
    wrap('rename', function (from, to) { return [from, to]; });
    wrap('unlink', function (p) { return [p]; });
    wrap('mkdir', function (p) { return [p]; });
    wrap('rmdir', function (p) { return [p]; });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // Without a graphics processor, WebGL is drawn by the CPU in the browser's own process, at a
    // fraction of the speed of the game's software renderer writing the picture straight into the
    // page. ?renderer=software|opengles2 overrides the choice.
    const wanted = /[?&]renderer=(\w+)/.exec(location.search);
    page.webgl = 'none';
    try {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      if (gl) page.webgl = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : 'unknown';
    } catch (e) {}
    const softwareGl = page.webgl === 'none' || /swiftshader|llvmpipe|softpipe|software/i.test(page.webgl);
    page.renderer = wanted ? wanted[1] : softwareGl ? 'software' : 'opengles2';
    ENV['SDL_RENDER_DRIVER'] = page.renderer;
    FS.mkdirTree(kSaveDir);
    FS.mount(IDBFS, {}, kSaveDir);
    addRunDependency('vornik-save');
    FS.syncfs(true, function (err) {
      if (err) {
        // Private windows and blocked storage: the game plays, but nothing outlives the page.
        page.storageError = String(err);
        console.warn('vornik: the browser storage cannot be read; saves will not be kept: ' + err);
        if (Module.onStorageProblem) Module.onStorageProblem(page.storageError);
      } else {
        page.storageReady = true;
      }
      watchWrites();
      removeRunDependency('vornik-save');
    });
  });

  let hidden = false;
  function visibility(nowHidden) {
    if (nowHidden === hidden || !Module['calledRun']) return;
    hidden = nowHidden;
    Module['_vornik_page_visibility'](nowHidden ? 1 : 0);
    if (nowHidden) page.syncStorage();
  }
  document.addEventListener('visibilitychange', function () { visibility(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { visibility(true); });
  window.addEventListener('pageshow', function () { visibility(document.visibilityState === 'hidden'); });

  // Browsers keep sound off until the player touches the page. The sound library tries on the first
  // touchstart, which does not count as a touch that allows sound (the touch's end does), and then
  // stops listening: this keeps trying on every press until the sound runs.
  const gestures = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
  function startSound() {
    const ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') {
      gestures.forEach(function (g) { window.removeEventListener(g, startSound, true); });
      return;
    }
    ctx.resume();
  }
  gestures.forEach(function (g) { window.addEventListener(g, startSound, true); });
  page.soundState = function () {
    const ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    return ctx ? ctx.state : 'none';
  };

  // Frames run and the time the program spent in them, since the page opened.
  page.frames = { count: 0, costMs: 0, maxCostMs: 0 };
  page.frameCost = function (ms) {
    page.frames.count++;
    page.frames.costMs += ms;
    if (ms > page.frames.maxCostMs) page.frames.maxCostMs = ms;
  };

  page.firstFrame = function () {
    page.firstFrameMs = performance.now();
    console.log('vornik: first frame after ' + Math.round(page.firstFrameMs) + ' ms');
    if (Module.onFirstFrame) Module.onFirstFrame();
  };

  // One driver request (an object), its reply (an object).
  page.ask = function (request) {
    const ptr = Module.ccall('vornik_page_request', 'number', ['string'], [JSON.stringify(request)]);
    return JSON.parse(UTF8ToString(ptr));
  };
})();
