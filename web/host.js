// The page's side of the game: turns the page's query into the program's
// options, keeps the key-value store in the browser's persistent storage,
// letterboxes the canvas, and is the game's host (the share sheet or a
// download, the exit confirmation, more apps and rating shown as short
// messages; the game's page host answers the advertisements itself, after
// the query's delays). `host` has one function per host method the game
// calls and `entries` one per entry point of the game, both exactly the
// bridge's tables (the test page_host_tables checks them).
"use strict";

(function () {
  const DATA_DIR = "/data";
  const SCRIPT_FILE = "/script.txt";
  const query = new URLSearchParams(window.location.search);
  const canvas = document.getElementById("canvas");

  // --- options from the query ---------------------------------------------------
  // Only these keys become options, each as one argument of its own, so a
  // query cannot reach the program's other options (data or asset folders).
  const passed = ["seed", "interstitial-delay", "video-delay", "window", "orientation", "renderer"];
  const args = [];
  for (const key of passed) {
    if (query.has(key)) args.push("--" + key, query.get(key));
  }
  if (query.get("demo") === "1") args.push("--demo");
  if (query.get("fast") === "1") args.push("--fast");
  // The whole design, the banner's band included (QA); otherwise the page
  // shows the game's content only.
  if (query.get("banner") === "1") args.push("--banner");
  // "auto" takes the page's shape when no drawing area is given.
  if (query.get("orientation") === "auto" && !query.has("window")) {
    args.push("--window", Math.max(1, window.innerWidth) + "x" + Math.max(1, window.innerHeight));
  }

  // A script is fetched from this page's own site only.
  let scriptUrl = null;
  if (query.has("script")) {
    try {
      const url = new URL(query.get("script"), window.location.href);
      if (url.origin === window.location.origin) scriptUrl = url;
      else console.error("script: only addresses of this site are replayed, not " + url.href);
    } catch (e) {
      console.error("script: not an address: " + query.get("script"));
    }
    args.push("--script", SCRIPT_FILE);
  }

  // --- letterbox ------------------------------------------------------------------
  function layout() {
    const w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    const scale = Math.min(window.innerWidth / w, window.innerHeight / h);
    canvas.style.width = Math.floor(w * scale) + "px";
    canvas.style.height = Math.floor(h * scale) + "px";
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);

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
  function syncStore() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    document.body.dataset.storeSyncing = "1";
    FS.syncfs(false, (err) => {
      if (err) console.error("store: cannot save to the browser's storage: " + err);
      syncs += 1;
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        syncStore();
        return;
      }
      document.body.dataset.storeSyncing = "0";
      document.body.dataset.storeSyncs = String(syncs);
    });
  }

  function mountStore() {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency("store");
    FS.syncfs(true, (err) => {
      if (err) console.error("store: cannot read the browser's storage: " + err);
      removeRunDependency("store");
    });
  }

  function fetchScript() {
    if (!query.has("script")) return;
    addRunDependency("script");
    const done = () => removeRunDependency("script");
    if (!scriptUrl) {
      done();
      return;
    }
    fetch(scriptUrl, { credentials: "same-origin" })
      .then((r) => (r.ok ? r.text() : Promise.reject(new Error("HTTP " + r.status))))
      .then((text) => FS.writeFile(SCRIPT_FILE, text))
      .catch((e) => console.error("script: cannot fetch " + scriptUrl.href + ": " + e.message))
      .finally(done);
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
      toast("There is no picture to share.");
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
    openShare() { share(DATA_DIR + "/imageNameToSave.png", "SaffronJoyfulDay.png"); },
    saveToGallary(path) { share(path || "", "SaffronJoyfulDay.png"); },
    moreApps() { toast("Would open the store page with more apps."); },
    RateUs() { toast("Would open the game's store page to rate it."); },
    exitGamePopup() { askToLeave(); },
    exitGameAdPopup() { askToLeave(); },
  };

  document.getElementById("exit-yes").addEventListener("click", () => {
    show("exit-dialog", false);
    entries.callBackOnKeyBack();
  });
  document.getElementById("exit-no").addEventListener("click", () => show("exit-dialog", false));
  document.getElementById("share-close").addEventListener("click", () => show("share-dialog", false));
  document.getElementById("play-again").addEventListener("click", () => window.location.reload());

  // The game's state for the page and for browser tests.
  function status(state, code, detail) {
    document.body.dataset.status = state;
    document.body.dataset.code = String(code);
    if (state === "running") {
      document.getElementById("loading").style.display = "none";
      layout();
      canvas.focus();
    } else if (state === "ended" || state === "failed") {
      document.getElementById("loading").style.display = "none";
      document.getElementById("ended-text").textContent =
        state === "ended" ? "Thank you for playing!" : "The game could not start: " + detail;
      show("ended", true);
    }
  }

  // Keep what is unsaved when the page goes away or is hidden.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden && window.FS && FS.syncfs) syncStore();
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountStore, fetchScript],
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    setStatus: (text) => {
      if (text) document.getElementById("loading").textContent = text.replace(/\(.*\)/, "").trim() || "Loading…";
    },
    joyfulHost: host,
    joyfulEntries: entries,
    joyfulStatus: status,
    joyfulSyncStore: syncStore,
    onRuntimeInitialized() {
      Module._joyful_host_report_js = Module.cwrap("joyful_host_report", "number", ["string", "number", "number"]);
    },
  };
})();
