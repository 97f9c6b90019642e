// The page's side of the game: turns the page's query into the program's
// options, loads the program and the game's files with a progress bar,
// keeps the key-value store in the browser's persistent storage, fits the
// canvas to the page, starts the sound on the first touch, makes a hidden page the
// game's background and the browser's back button its back key, and is the
// game's host (the share sheet or a download, the exit confirmation, more
// apps and rating shown as short messages; the game's page host answers the
// advertisements itself, after the query's delays). `host` has one function
// per host method the game calls and `entries` one per entry point of the
// game, both exactly the bridge's tables (the test page_host_tables checks
// them).
"use strict";

(function () {
  const DATA_DIR = "/data";
  // The words of the host's dialogs and the shared picture's name, as the
  // game has them (bridge/host_dialogs.h; the build's page_tables check
  // fails when they differ).
  const WORDS = {
    leave: ["Leave the game?", "Your wedding will wait for you."],
    moreApps: ["More games soon!", "New celebrations are on their way."],
    rate: ["Thank you!", "We are so happy you play with us."],
    yes: "Yes",
    no: "No",
    shareOffer: ["Your picture", "Save picture", "Close"],
    noPicture: "There is no picture to share.",
    sharedPicture: "imageNameToSave.png",
  };
  const ASSETS_DIR = "/assets";
  const SCRIPT_FILE = "/script.txt";

  // --- the language -----------------------------------------------------------------
  // The page speaks the game's language: the query's lang= (the QA
  // driver's --language), else the one the game showed last on this
  // browser (the game chooses it on its title and keeps it in its store;
  // the page keeps a copy of the choice, since it must know it before the
  // game's store is open), else the first of the browser's languages the
  // game has, else English. The game gets it as --language, so the launch's
  // pictures the page fetches are the ones it shows.
  // Every language's translations of the page's words are put here by the
  // build (web/page.py, from the PO files): {code: {English: translation}}.
  const TRANSLATIONS = {"@TRANSLATIONS@": {}};
  const LANGUAGES = ["en", "hi", "bn", "mr", "te", "ta"];
  const LANGUAGE_KEPT = "joyfulday.language";
  const N_ = (text) => text;  // marks the page's words for the translators' template
  const codeOf = (locale) => {
    const code = String(locale || "").toLowerCase().split(/[-_.@]/)[0];
    return LANGUAGES.includes(code) ? code : null;
  };
  function keptLanguage() {
    try {
      return codeOf(window.localStorage.getItem(LANGUAGE_KEPT));
    } catch (e) {
      return null;  // storage refused: the browser's languages decide
    }
  }
  function pageLanguage(query) {
    if (query.has("lang")) {
      const asked = codeOf(query.get("lang"));
      if (asked) return asked;
      console.warn(`option lang: '${query.get("lang")}' is not a language the game has; the page shows English`);
      return "en";
    }
    const kept = keptLanguage();
    if (kept) return kept;
    for (const locale of navigator.languages || [navigator.language]) {
      const code = codeOf(locale);
      if (code) return code;
    }
    return "en";
  }
  let language = "en";
  const t = (text) => (TRANSLATIONS[language] && TRANSLATIONS[language][text]) || text;
  // A download that brings no byte for this long has stalled.
  const STALL_MS = 15000;
  // Packs fetched at once; later ones wait their turn.
  const PARALLEL_PACKS = 2;
  const query = new URLSearchParams(window.location.search);
  const canvas = document.getElementById("canvas");
  const body = document.body;
  language = pageLanguage(query);

  // --- options from the query ---------------------------------------------------
  // Only these keys become options, each as one argument of its own, so a
  // query cannot reach the program's other options (data or asset folders).
  // A value the game would refuse is left out with one console line: the
  // game starts with its default instead.
  const number = (text) => /^(0|[1-9][0-9]*)(\.[0-9]+)?$/.test(text);
  const valid = {
    seed: (v) => /^[0-9]{1,10}$/.test(v) && Number(v) <= 4294967295,
    "interstitial-delay": (v) => v === "never" || number(v),
    "video-delay": (v) => v === "never" || number(v),
    window: (v) => /^[1-9][0-9]{0,4}x[1-9][0-9]{0,4}$/.test(v),
    orientation: (v) => ["portrait", "landscape", "auto"].includes(v),
    renderer: (v) => ["webgl", "software"].includes(v),
  };
  function ignored(key, why) {
    console.warn(`option ${key}: ${why}; the game starts without it`);
  }
  const args = [];
  for (const key of Object.keys(valid)) {
    if (!query.has(key)) continue;
    const value = query.get(key);
    if (valid[key](value)) {
      args.push("--" + key, value);
    } else {
      ignored(key, `'${value}' is not a value it takes`);
    }
  }
  // banner=1: the whole design, the banner's band included (QA); otherwise
  // the page shows the game's content only in portrait (landscape keeps
  // its top bar in the band and shows the whole design).
  for (const flag of ["demo", "fast", "banner"]) {
    if (!query.has(flag)) continue;
    if (query.get(flag) === "1") args.push("--" + flag);
    else if (query.get(flag) !== "0") ignored(flag, `'${query.get(flag)}' is neither 1 nor 0`);
  }
  args.push("--language", language);

  // A script is fetched from this page's own site only.
  let scriptUrl = null;
  if (query.has("script")) {
    try {
      const url = new URL(query.get("script"), window.location.href);
      if (url.origin === window.location.origin) scriptUrl = url;
      else ignored("script", "only addresses of this site are replayed, not " + url.href);
    } catch (e) {
      ignored("script", "not an address: " + query.get("script"));
    }
    if (scriptUrl) args.push("--script", SCRIPT_FILE);
  }

  // A replay (a script or the demo) needs every file before it starts: its
  // virtual clock must not wait for the network.
  const replay = !!scriptUrl || query.get("demo") === "1";

  // --- the problem view -----------------------------------------------------------
  // Only for a game that could not start (the program, its build list or
  // the launch's files did not come): one plain sentence and Retry, which
  // loads the page again; the details go to the console. Files that fail
  // once the game runs are fetched again by themselves (below).
  function problem(sentence, details) {
    console.error(details);
    const problemText = document.getElementById("problem-text");
    problemText.dataset.sentence = sentence;
    problemText.textContent = t(sentence);
    show("problem", true);
    document.getElementById("retry").focus();
  }
  document.getElementById("retry").addEventListener("click", () => {
    show("problem", false);
    window.location.reload();
  });
  const COULD_NOT_LOAD = N_("The game could not load, so please check the connection and try again.");

  // --- downloads ------------------------------------------------------------------
  // fetch() with the bytes counted as they come, and given up on when they
  // stop coming for STALL_MS.
  function download(url, onBytes) {
    const controller = new AbortController();
    let timer = 0;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => controller.abort(), STALL_MS);
    };
    watch();
    return fetch(url, { signal: controller.signal, credentials: "same-origin" })
      .then((response) => {
        if (!response.ok) throw new Error(`${url}: HTTP ${response.status} ${response.statusText}`);
        if (!response.body || !response.body.getReader) return response.arrayBuffer();
        const reader = response.body.getReader();
        const parts = [];
        let length = 0;
        const next = () => reader.read().then(({ done, value }) => {
          if (done) return;
          watch();
          parts.push(value);
          length += value.length;
          if (onBytes) onBytes(value.length);
          return next();
        });
        return next().then(() => {
          const all = new Uint8Array(length);
          let at = 0;
          for (const part of parts) {
            all.set(part, at);
            at += part.length;
          }
          return all.buffer;
        });
      })
      .catch((e) => {
        throw new Error(e.name === "AbortError" ? `${url}: no data came for ${STALL_MS / 1000} s` : `${url}: ${e.message}`);
      })
      .finally(() => clearTimeout(timer));
  }

  // The progress bar: bytes received over the bytes the start needs.
  let expected = 1, received = 0;
  function progress(bytes) {
    received += bytes;
    const share = Math.min(1, received / expected);
    document.getElementById("progress-fill").style.width = (share * 100).toFixed(1) + "%";
    document.getElementById("progress").setAttribute("aria-valuenow", String(Math.round(share * 100)));
  }

  // --- the game's files in packs --------------------------------------------------
  // build.json lists the packs in the order the game needs them; a pack is
  // the files one after the other. The pictures with words of each step are
  // in packs of their own, one for each language: only those of the
  // language shown are fetched (another's when the game asks for them). The launch's pack comes before the game
  // starts; the engine asks for each next scene's pictures while the screen
  // before it is up, and the page fetches the packs that hold them and the
  // pack after (the scene's own sounds and pictures), then the rest in the
  // background.
  //
  // Once the game runs, a pack that fails says nothing: the player plays on
  // with the files that are there, and the pack is fetched again by itself,
  // after a pause that grows from RETRY_FIRST_MS to RETRY_LAST_MS (at most
  // RETRY_AWAITED_MS while the game waits for it), and at once when the
  // browser says it is online again. Only a loading screen that cannot go
  // on without it waits, with the waiting picture once the wait is longer
  // than a loading screen's own.
  const RETRY_FIRST_MS = 1000, RETRY_LAST_MS = 30000, RETRY_AWAITED_MS = 4000;
  const WAIT_PICTURE_MS = 800;
  let build = null;
  const packOf = new Map();  // file name -> pack number
  const packs = [];          // {url, bytes, files, state: "waiting"|"loading"|"loaded"|"failed", promise}
  const queue = [];          // pack numbers waiting, most urgent first
  let loading = 0, background = false;
  const tickets = new Map();  // ticket -> pack numbers
  let nextTicket = 1;
  let retryPause = RETRY_FIRST_MS, retryTimer = 0, retryAt = 0;
  let awaitedTicket = 0, awaitedSince = 0;

  let filesReady = false;  // the program's files exist (from its preRun on)
  function writePack(pack, bytes) {
    if (!filesReady) {
      early.push([pack, bytes]);
      return;
    }
    for (const [name, offset, length] of pack.files) {
      // A language's pictures and the list of them are in folders (lang/hi/).
      const parts = name.split("/").slice(0, -1);
      for (let i = 1; i <= parts.length; i++) {
        const folder = ASSETS_DIR + "/" + parts.slice(0, i).join("/");
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      FS.writeFile(ASSETS_DIR + "/" + name, new Uint8Array(bytes, offset, length));
    }
  }

  function fetchPack(number, onBytes) {
    const pack = packs[number];
    if (pack.state === "loaded" || pack.state === "loading") return pack.promise;
    pack.state = "loading";
    loading += 1;
    pack.promise = download(pack.url, onBytes)
      .then((bytes) => {
        if (bytes.byteLength !== pack.bytes) throw new Error(`${pack.url}: ${bytes.byteLength} bytes, not ${pack.bytes}`);
        writePack(pack, bytes);
        keepOffline(pack.url, bytes);
        pack.state = "loaded";
        retryPause = RETRY_FIRST_MS;  // the line works again
      })
      .catch((e) => {
        pack.state = "failed";
        throw e;
      })
      .finally(() => {
        loading -= 1;
        pump();
      });
    return pack.promise;
  }

  // A pack the page fetches on its own: every pack but those of the
  // pictures with words of the languages not shown.
  const wanted = (pack) => !pack.language || pack.language === language;
  // Starts what is waiting, the most urgent first, a few at a time.
  function pump() {
    while (loading < PARALLEL_PACKS && queue.length) {
      const number = queue.shift();
      if (packs[number].state !== "waiting") continue;
      fetchPack(number).catch((e) => {
        console.warn("assets: " + e.message + " (fetched again by itself)");
        retryLater();
      });
    }
    if (background && !loading && !queue.length) {
      const left = packs.findIndex((p) => p.state === "waiting" && wanted(p));
      if (left >= 0) {
        queue.push(left);
        pump();
      } else if (packs.every((p) => p.state === "loaded" || !wanted(p))) {
        allLoaded();
      }
    }
    showWaiting();
  }

  // Failed packs wait for the next try; the pause doubles with every try
  // that brings nothing.
  function retryLater() {
    const pause = awaitedTicket ? Math.min(retryPause, RETRY_AWAITED_MS) : retryPause;
    const at = performance.now() + pause;
    if (retryTimer && retryAt <= at) return;
    clearTimeout(retryTimer);
    retryAt = at;
    retryTimer = setTimeout(() => {
      retryTimer = 0;
      retryPause = Math.min(retryPause * 2, RETRY_LAST_MS);
      retryPacks();
    }, pause);
    body.dataset.retryPause = String(Math.round(pause));
  }

  function retryPacks() {
    clearTimeout(retryTimer);
    retryTimer = 0;
    const failed = [];
    packs.forEach((p, n) => {
      if (p.state === "failed") {
        p.state = "waiting";
        failed.push(n);
      }
    });
    queue.unshift(...failed);
    pump();
  }
  // Back on the line: every failed pack at once, the pause from the start.
  window.addEventListener("online", () => {
    retryPause = RETRY_FIRST_MS;
    retryPacks();
  });

  function want(numbers) {
    // Urgent ones go first, in their order.
    const rest = queue.filter((n) => !numbers.includes(n));
    queue.length = 0;
    queue.push(...numbers.filter((n) => packs[n].state === "waiting"), ...rest);
    pump();
  }

  // The waiting picture: shown while a loading screen has waited for its
  // files longer than it would have stayed anyway.
  let waitingTimer = 0;
  function showWaiting() {
    const long = awaitedTicket && performance.now() - awaitedSince >= WAIT_PICTURE_MS;
    body.classList.toggle("waiting", !!long);
    if (awaitedTicket && !long && !waitingTimer) {
      waitingTimer = setTimeout(() => {
        waitingTimer = 0;
        showWaiting();
      }, WAIT_PICTURE_MS - (performance.now() - awaitedSince) + 10);
    }
  }

  // The engine's side (web/page_assets.cpp): the next scene's pictures,
  // one name a line. A ticket to ask about, or 0 when all is there.
  const assets = {
    request(names) {
      const numbers = new Set();
      for (const name of names.split("\n")) {
        const n = packOf.get(name);
        if (n === undefined) continue;
        numbers.add(n);
        // The step after it (its own pictures with words too).
        packs.forEach((p, m) => {
          if (p.step === packs[n].step + 1 && wanted(p)) numbers.add(m);
        });
      }
      const needed = [...numbers].sort((a, b) => a - b).filter((n) => packs[n].state !== "loaded");
      if (!needed.length) {
        // A screen that needs nothing more (the title, the first time): the
        // rest of the game's files may follow now, in the order the game
        // needs them (a pack the engine asks for goes first).
        if (!background && !replay && [...tickets.keys()].every((t) => assets.arrived(t))) {
          background = true;
          keepForOffline();
          pump();
        }
        return 0;
      }
      const ticket = nextTicket++;
      tickets.set(ticket, needed);
      want(needed);
      return ticket;
    },
    arrived(ticket) {
      const numbers = tickets.get(ticket);
      if (!numbers) return true;
      if (!numbers.every((n) => packs[n].state === "loaded")) return false;
      tickets.delete(ticket);
      if (ticket === awaitedTicket) {
        awaitedTicket = 0;
        showWaiting();
      }
      return true;
    },
    // A loading screen cannot go on without this ticket's packs: they are
    // fetched now if they failed, and the picture shows that the game waits.
    awaited(ticket) {
      if (ticket === awaitedTicket || !tickets.has(ticket)) return;
      awaitedTicket = ticket;
      awaitedSince = performance.now();
      if (tickets.get(ticket).some((n) => packs[n].state === "failed")) retryPacks();
      showWaiting();
    },
  };

  // --- the sound starts on the first touch ------------------------------------------
  // Browsers start an audio context only in answer to a gesture they accept
  // (a touch's end, a click, a key), and each browser accepts other ones.
  // Every context the program makes is resumed on each such gesture until it
  // runs; then the page stops listening.
  const contexts = [];
  const NativeContext = window.AudioContext || window.webkitAudioContext;
  if (NativeContext) {
    class RecordedContext extends NativeContext {
      constructor(...options) {
        super(...options);
        contexts.push(this);
      }
    }
    window.AudioContext = RecordedContext;
    if (window.webkitAudioContext) window.webkitAudioContext = RecordedContext;
  }
  const GESTURES = ["pointerup", "touchend", "click", "keydown", "mousedown"];
  let soundStarted = false;
  function startSound() {
    armHistory();
    // Installed and full screen, the phone may be held upright for good.
    if (screen.orientation && screen.orientation.lock && document.fullscreenElement !== undefined &&
        window.matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) {
      screen.orientation.lock("portrait").catch(() => {});
    }
    if (document.hidden) return;
    for (const context of contexts) {
      if (context.state === "running") continue;
      context.resume().then(checkSound, () => {});
      // Some browsers start a context only once it plays in the gesture.
      try {
        const source = context.createBufferSource();
        source.buffer = context.createBuffer(1, 1, context.sampleRate || 44100);
        source.connect(context.destination);
        source.start(0);
      } catch (e) {
        // nothing to play: the resume alone has to do
      }
    }
    checkSound();
  }
  function checkSound() {
    if (soundStarted || !contexts.length || !contexts.every((c) => c.state === "running")) return;
    soundStarted = true;
    for (const type of GESTURES) window.removeEventListener(type, startSound, true);
  }
  for (const type of GESTURES) window.addEventListener(type, startSound, { capture: true, passive: true });

  // --- a hidden page is the background ----------------------------------------------
  // Hidden, frozen or left (pagehide) is the game's background: it pauses
  // and its sound goes quiet; shown again, it goes on.
  let inBackground = document.hidden;
  function setBackground(hidden) {
    if (hidden === inBackground) return;
    inBackground = hidden;
    body.dataset.background = hidden ? "1" : "0";
    if (Module._joyful_page_background) Module._joyful_page_background(hidden ? 1 : 0);
    for (const context of contexts) {
      if (hidden && context.state === "running") context.suspend().catch(() => {});
      else if (!hidden && soundStarted) context.resume().catch(() => {});
    }
    if (hidden && window.FS && FS.syncfs) syncStore();
    // Whether a new build was deployed is asked while the game rests: a
    // page drawing every frame can hold the service worker's update up.
    if (hidden && body.dataset.offline && navigator.serviceWorker) {
      navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {});
    }
  }
  document.addEventListener("visibilitychange", () => setBackground(document.hidden));
  window.addEventListener("pagehide", () => setBackground(true));
  window.addEventListener("pageshow", () => setBackground(document.hidden));
  document.addEventListener("freeze", () => setBackground(true));
  document.addEventListener("resume", () => setBackground(document.hidden));

  // --- the back button is the back key ----------------------------------------------
  // The page keeps an entry of its own on top of the history (made on the
  // first gesture: browsers skip entries a page made without one), so the
  // browser's or the phone's back comes here: it closes a dialog, or is the
  // game's back key (on the title that asks before leaving). The entry is
  // put back each time; once the game has ended, back leaves the page.
  let historyArmed = false, gameOver = false;
  function armHistory() {
    if (historyArmed || gameOver) return;
    historyArmed = true;
    history.replaceState({ joyful: "page" }, "");
    history.pushState({ joyful: "game" }, "");
  }
  window.addEventListener("popstate", () => {
    if (!historyArmed || gameOver) return;
    history.pushState({ joyful: "game" }, "");
    const id = shownDialog();
    if (id) show(id, false);
    else if (body.dataset.status === "running" || body.dataset.status === "finished") backKey();
  });
  function backKey() {
    if (Module._joyful_page_back) Module._joyful_page_back();
  }

  // --- the canvas, phone shapes ------------------------------------------------------
  // The canvas fills the page (inside the safe area); the game's picture
  // sits in it at its own shape, the scene's backdrop going on to the
  // page's edges. On a sideways phone the portrait game stays, with a
  // picture asking to turn the phone beside it.
  // The room for the canvas (the stage inside the safe area, CSS pixels),
  // the device's pixels per CSS pixel and its memory: the program draws the
  // canvas at the device's own pixels, as many as memory allows, and with
  // "auto" takes the room's shape.
  function pageRoom() {
    const stage = document.getElementById("stage").getBoundingClientRect();
    const style = getComputedStyle(document.getElementById("stage"));
    return [
      Math.max(1, stage.width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)),
      Math.max(1, stage.height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)),
      window.devicePixelRatio || 1,
      navigator.deviceMemory || 0,
    ];
  }
  let toldRoom = "";
  function tellRoom() {
    const room = pageRoom();
    if (!Module._joyful_page_room || String(room) === toldRoom) return;
    toldRoom = String(room);
    Module._joyful_page_room(...room);
  }
  const touchScreen = () => navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches;
  // The canvas fills the room (drawn at the device's pixels); the game's
  // picture is the part of it the program says (canvas pixels), the scene's
  // backdrop going on beside it. Without a word from the program, the whole
  // canvas.
  let frame = null;
  function frameRect() {
    const rect = canvas.getBoundingClientRect();
    if (!frame || !canvas.width || !canvas.height) return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
    const sx = rect.width / canvas.width, sy = rect.height / canvas.height;
    return { left: rect.left + frame[0] * sx, top: rect.top + frame[1] * sy, width: frame[2] * sx, height: frame[3] * sy };
  }
  function layout() {
    tellRoom();
    const w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    const [roomW, roomH] = pageRoom();
    const scale = Math.min(roomW / w, roomH / h);
    canvas.style.width = w * scale + "px";
    canvas.style.height = h * scale + "px";
    const shown = frameRect();
    body.dataset.frame = JSON.stringify([shown.left, shown.top, shown.width, shown.height].map((v) => Math.round(v * 10) / 10));
    const sideways = touchScreen() && shown.height > shown.width && window.innerWidth > window.innerHeight;
    body.classList.toggle("sideways", sideways);
    if (sideways) document.getElementById("turn").style.width = Math.max(0, window.innerWidth - shown.left - shown.width) + "px";
    placeWaiting();
    edges = "";  // the bars take the new edges' colours
  }

  // The waiting picture stands on the loading screen's lower edge, below
  // its diyas, a quarter of the picture wide.
  function placeWaiting() {
    const rect = frameRect();
    const waiting = document.getElementById("waiting");
    waiting.style.left = rect.left + rect.width / 2 + "px";
    waiting.style.top = rect.top + rect.height * 0.985 + "px";
    waiting.style.width = Math.min(rect.width * 0.26, rect.height * 0.3, 220) + "px";
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);

  // The bars take the colours of the picture's edges beside them, so the
  // picture and the bars read as one, read from the canvas twice a second
  // (its WebGL drawing is kept between frames for that).
  const getContext = HTMLCanvasElement.prototype.getContext;
  canvas.getContext = function (kind, attributes) {
    if (/webgl/.test(kind)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext.call(this, kind, attributes);
  };
  let barsTimer = 0;
  const probe = document.createElement("canvas");
  probe.width = 2;
  probe.height = 1;
  const probeContext = probe.getContext("2d", { willReadFrequently: true });
  let edgesAt = 0, edges = "";
  function colourBars() {
    const now = performance.now();
    if (now < edgesAt || !canvas.width || inBackground) return;
    const rect = canvas.getBoundingClientRect();
    const across = rect.width < window.innerWidth - 2;  // bars left and right
    const w = canvas.width, h = canvas.height;
    try {
      probeContext.clearRect(0, 0, 2, 1);
      if (across) {
        probeContext.drawImage(canvas, 0, 0, 1, h, 0, 0, 1, 1);
        probeContext.drawImage(canvas, w - 1, 0, 1, h, 1, 0, 1, 1);
      } else {
        probeContext.drawImage(canvas, 0, 0, w, 1, 0, 0, 1, 1);
        probeContext.drawImage(canvas, 0, h - 1, w, 1, 1, 0, 1, 1);
      }
      const p = probeContext.getImageData(0, 0, 2, 1).data;
      if (p[3] === 0 && p[7] === 0) return;  // nothing drawn yet
      const first = `rgb(${p[0]}, ${p[1]}, ${p[2]})`, second = `rgb(${p[4]}, ${p[5]}, ${p[6]})`;
      const background = `linear-gradient(to ${across ? "right" : "bottom"}, ${first} 50%, ${second} 50%)`;
      if (background === edges) return;
      edges = background;
      body.style.background = background;
      document.documentElement.style.background = second;
      document.querySelector('meta[name="theme-color"]').setAttribute("content", first);
      body.dataset.edges = JSON.stringify([[p[0], p[1], p[2]], [p[4], p[5], p[6]]]);
    } catch (e) {
      edgesAt = Infinity;  // a canvas that cannot be read: the bars keep their colour
    }
  }

  // No long-press menu, pinch, double-tap zoom or scrolling anywhere.
  for (const type of ["contextmenu", "gesturestart", "gesturechange", "dblclick", "selectstart", "dragstart"]) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  document.addEventListener("touchmove", (event) => {
    if (!event.target.closest || !event.target.closest(".panel")) event.preventDefault();
  }, { passive: false });

  // --- messages -------------------------------------------------------------------
  let toastTimer = 0;
  function toast(text) {
    const el = document.getElementById("toast");
    el.textContent = text;
    el.classList.add("shown");
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => el.classList.remove("shown"), 2500);
  }
  function show(id, shown) {
    document.getElementById(id).classList.toggle("shown", shown);
    if (!shown) canvas.focus();
  }
  function shownDialog() {
    return ["exit-dialog", "share-dialog"].find((id) => document.getElementById(id).classList.contains("shown"));
  }
  // While a dialog is up, keys are the dialog's: Escape closes it (No), and
  // the game hears nothing (its back key would only ask again).
  for (const type of ["keydown", "keyup"]) {
    window.addEventListener(type, (event) => {
      const id = shownDialog();
      if (!id) return;
      event.stopImmediatePropagation();
      if (type === "keyup" && event.key === "Escape") show(id, false);
    }, true);
  }

  // --- the store in persistent storage --------------------------------------------
  let syncing = false, syncAgain = false, syncs = 0;
  // The storage is opened for each save and closed after it: an open
  // database of the page holds up the service worker's updates.
  function closeStorage() {
    if (!window.IDBFS || !IDBFS.dbs) return;
    for (const name of Object.keys(IDBFS.dbs)) {
      IDBFS.dbs[name].close();
      delete IDBFS.dbs[name];
    }
  }
  function syncStore() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    body.dataset.storeSyncing = "1";
    FS.syncfs(false, (err) => {
      if (err) console.error("store: cannot save to the browser's storage: " + err);
      closeStorage();
      syncs += 1;
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        syncStore();
        return;
      }
      body.dataset.storeSyncing = "0";
      body.dataset.storeSyncs = String(syncs);
    });
  }

  function mountStore() {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency("store");
    FS.syncfs(true, (err) => {
      if (err) console.error("store: cannot read the browser's storage: " + err);
      closeStorage();
      removeRunDependency("store");
    });
  }

  function fetchScript() {
    if (!scriptUrl) return;
    addRunDependency("script");
    fetch(scriptUrl, { credentials: "same-origin" })
      .then((r) => (r.ok ? r.text() : Promise.reject(new Error("HTTP " + r.status))))
      .then((text) => FS.writeFile(SCRIPT_FILE, text))
      .catch((e) => console.error("script: cannot fetch " + scriptUrl.href + ": " + e.message))
      .finally(() => removeRunDependency("script"));
  }

  // The packs fetched before the start go into the files once there are files.
  const early = [];
  function writeEarlyPacks() {
    FS.mkdir(ASSETS_DIR);
    filesReady = true;
    for (const [pack, bytes] of early.splice(0)) writePack(pack, bytes);
  }

  // --- the host -------------------------------------------------------------------
  // Calls the game's entry point `entry` with a number after `seconds` of the
  // game's virtual time (0: at its next frame).
  function report(entry, argument, seconds) {
    Module._joyful_host_report_js(entry, argument, seconds);
  }

  // The game's entry points, as the Android host's static native methods
  // are: what the page (or a page around it) calls to report to the game.
  const entries = {
    callSetAppType(appType) { report("callSetAppType", appType, 0); },
    callScaleMyView(ratio) { report("callScaleMyView", ratio, 0); },
    callCheckFullScreenAdStatus() { report("callCheckFullScreenAdStatus", 0, 0); },
    callCheckRewardedVideoAdStatus() { report("callCheckRewardedVideoAdStatus", 0, 0); },
    callSetRewardedVideoClosed(closed) { report("callSetRewardedVideoClosed", closed ? 1 : 0, 0); },
    callSetRewardedVideoCompleted(completed) { report("callSetRewardedVideoCompleted", completed ? 1 : 0, 0); },
    callBackOnKeyBack() { report("callBackOnKeyBack", 0, 0); },
    callOnLowMemory() { report("callOnLowMemory", 0, 0); },
  };

  function sharedFile(path) {
    // Only files of the game's writable folder leave the page.
    if (!path.startsWith(DATA_DIR + "/") || path.includes("/../")) return null;
    try {
      return FS.readFile(path);
    } catch (e) {
      return null;
    }
  }

  let offeredUrl = null;
  function offerDownload(bytes, name) {
    if (offeredUrl) URL.revokeObjectURL(offeredUrl);
    offeredUrl = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
    document.getElementById("share-picture").src = offeredUrl;
    const save = document.getElementById("share-save");
    save.href = offeredUrl;
    save.download = name;
    show("share-dialog", true);
  }

  function share(path, name) {
    const bytes = sharedFile(path);
    if (!bytes) {
      toast(t(WORDS.noPicture));
      return;
    }
    let file = null;
    try {
      file = new File([bytes], name, { type: "image/png" });
    } catch (e) {
      file = null;
    }
    if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: "Saffron Joyful Day" }).catch((e) => {
        // Closing the share sheet is the player's choice; anything else
        // (no permission, no share target) falls back to the download.
        if (e && e.name !== "AbortError") offerDownload(bytes, name);
      });
    } else {
      offerDownload(bytes, name);
    }
  }

  function askToLeave() {
    show("exit-dialog", true);
    document.getElementById("exit-no").focus();
  }

  // The host methods the game calls. The advertisements are the game's
  // page host's to answer (after the delays of the query's options); the
  // page shows none.
  const host = {
    requestBannerAd() {},
    showBannerAd() {},
    hideBannerAd() {},
    requestNewInterstitial() {},
    ShowFullScreenAd() {},
    requestNewRewardedVideo() {},
    ShowRewardedVideo() {},
    openShare() { share(DATA_DIR + "/" + WORDS.sharedPicture, "SaffronJoyfulDay.png"); },
    saveToGallary(path) { share(path || "", "SaffronJoyfulDay.png"); },
    moreApps() { toast(WORDS.moreApps.map(t).join(" ")); },
    RateUs() { toast(WORDS.rate.map(t).join(" ")); },
    exitGamePopup() { askToLeave(); },
    exitGameAdPopup() { askToLeave(); },
  };

  // The page's views and dialogs speak the game's words in its language,
  // and follow it when the game changes it on its title ("language CODE" in
  // its event log).
  const say = (id, text) => { document.getElementById(id).textContent = t(text); };
  function speak() {
    document.documentElement.lang = language;
    body.dataset.language = language;
    say("exit-text", WORDS.leave[0]);
    say("exit-more", WORDS.leave[1]);
    say("exit-yes", WORDS.yes);
    say("exit-no", WORDS.no);
    say("share-title", WORDS.shareOffer[0]);
    say("share-save", WORDS.shareOffer[1]);
    say("share-close", WORDS.shareOffer[2]);
    say("loading-title", N_("Saffron Joyful Day"));
    say("turn-text", N_("Turn me upright!"));
    say("retry", N_("Retry"));
    say("ended-text", N_("Thank you for playing!"));
    say("play-again", N_("Play again"));
    document.getElementById("progress").setAttribute("aria-label", t(N_("Loading")));
    document.getElementById("share-picture").alt = t(N_("The shared picture"));
    const problemText = document.getElementById("problem-text");
    if (problemText.dataset.sentence) problemText.textContent = t(problemText.dataset.sentence);
  }
  speak();
  function heard(line) {
    const said = / language ([a-z]+)$/.exec(line);
    if (!said || !LANGUAGES.includes(said[1])) return;
    if (said[1] !== language) {
      language = said[1];
      speak();
    }
    try {
      window.localStorage.setItem(LANGUAGE_KEPT, language);
    } catch (e) {
      // storage refused: the next visit follows the browser's languages
    }
  }

  document.getElementById("exit-yes").addEventListener("click", () => {
    show("exit-dialog", false);
    entries.callBackOnKeyBack();
  });
  document.getElementById("exit-no").addEventListener("click", () => show("exit-dialog", false));
  document.getElementById("share-close").addEventListener("click", () => show("share-dialog", false));
  document.getElementById("play-again").addEventListener("click", () => window.location.reload());

  // The game's state for the page and for browser tests.
  function status(state, code, detail) {
    body.dataset.status = state;
    body.dataset.code = String(code);
    if (state === "running") {
      // A page opened behind another starts in the background.
      if (inBackground && Module._joyful_page_background) Module._joyful_page_background(1);
      layout();
      canvas.focus();
      if (!barsTimer) {
        // From the first frame the game draws: every animation frame until
        // the canvas has a picture, then twice a second.
        barsTimer = setInterval(colourBars, 500);
        let frames = 0;
        const first = () => {
          colourBars();
          frames += 1;
          if (body.dataset.edges) body.dataset.edgesFrames = String(frames);
          else if (edgesAt !== Infinity && body.dataset.status === "running") requestAnimationFrame(first);
        };
        requestAnimationFrame(first);
      }
    } else if (state === "ended") {
      gameOver = true;
      if (historyArmed) history.back();  // the page's entry goes: back now leaves
      show("ended", true);
    } else if (state === "failed") {
      problem(N_("The game could not start, so please try again."), "game: " + detail);
    }
  }

  // --- offline ----------------------------------------------------------------------
  // Every pack that arrives goes into the offline copy at once (the cache
  // the service worker serves from, named after the build), so a visit cut
  // short leaves what it brought for playing without the network. The
  // worker is registered once the title is up: its own copy of the program
  // and the page then does not compete with the title's files. Every visit
  // asks whether a new build was deployed; its worker then caches the new
  // build, keeps the packs the two share, and drops the old copy.
  const canKeep = "serviceWorker" in navigator && window.isSecureContext && !!window.caches;
  let keptPacks = 0;
  function keepOffline(url, bytes) {
    // A replay (QA) is no visit to keep.
    if (!canKeep || !build || replay) return;
    const response = new Response(bytes, { headers: { "Content-Type": "application/octet-stream" } });
    caches.open("joyfulday-" + build.version)
      .then((cache) => cache.put(new URL(url, window.location.href).href, response))
      .then(() => { body.dataset.offlinePacks = String(++keptPacks); })
      .catch((e) => console.warn("offline: a pack cannot be kept for playing offline: " + e));
  }

  let workerAsked = false;
  function keepForOffline() {
    if (workerAsked || !canKeep) return;
    workerAsked = true;
    navigator.serviceWorker.register("sw.js?lang=" + language).then(() => navigator.serviceWorker.ready).then((registration) => {
      const active = registration.active;
      const ready = () => {
        if (active.state === "activated") body.dataset.offline = build.version;
      };
      active.addEventListener("statechange", ready);
      ready();
    }).catch((e) => console.warn("offline: the page cannot be kept for playing offline: " + e));
  }

  function allLoaded() {
    if (body.dataset.assets === "all") return;
    body.dataset.assets = "all";
    keepForOffline();
  }

  // --- start ------------------------------------------------------------------------
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [writeEarlyPacks, mountStore, fetchScript],
    print: (line) => {
      heard(line);
      console.log(line);
    },
    printErr: (line) => console.error(line),
    locateFile: (path) => path,
    joyfulHost: host,
    joyfulEntries: entries,
    joyfulStatus: status,
    joyfulSyncStore: syncStore,
    joyfulAssets: assets,
    joyfulRoom: pageRoom(),
    joyfulFrame(x, y, width, height) {
      frame = [x, y, width, height];
      layout();
    },
    onRuntimeInitialized() {
      Module._joyful_host_report_js = Module.cwrap("joyful_host_report", "number", ["string", "number", "number"]);
    },
    onAbort(what) {
      problem(COULD_NOT_LOAD, "program: " + what);
    },
  };

  function start() {
    download(body.dataset.build)
      .then((bytes) => {
        build = JSON.parse(new TextDecoder().decode(bytes));
        build.packs.forEach((pack, n) => {
          packs.push(Object.assign({ state: "waiting" }, pack));
          for (const [name] of pack.files) packOf.set(name, n);
        });
        // The start needs the program and the launch's packs (its pictures
        // with words in the language shown); a replay every pack of it.
        const first = packs.map((_, n) => n).filter((n) => wanted(packs[n]) && (replay || packs[n].step === 0));
        expected = first.reduce((sum, n) => sum + packs[n].bytes, build.code.bytes);
        const code = Promise.all([download(build.code.wasm, progress), download(build.code.js, progress)]);
        const files = Promise.all(first.map((n) => fetchPack(n, progress)));
        return Promise.all([code, files]).then(([[wasm, js]]) => {
          Module.wasmBinary = new Uint8Array(wasm);
          const script = document.createElement("script");
          script.src = URL.createObjectURL(new Blob([js], { type: "text/javascript" }));
          script.onerror = () => problem(COULD_NOT_LOAD, "program: the script does not run");
          document.body.appendChild(script);
        });
      })
      .catch((e) => problem(COULD_NOT_LOAD, "loading: " + e.message));
  }
  start();
})();
