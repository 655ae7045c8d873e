// Runs inside the game's module before it starts. The data directory /data lives in IndexedDB:
// it is copied in before main runs and copied back after every write the game makes, and when
// the page goes to the background, so progress survives a reload and a closed tab. Where
// IndexedDB cannot be opened (private mode) the game still plays, from memory, and says so.
Module.lastseatStorageKept = false;
Module.preRun = Module.preRun || [];
if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
Module.preRun.push(function () {
    FS.mkdir("/data");
    try {
        FS.mount(IDBFS, {}, "/data");
    } catch (e) {
        console.warn("storage: " + e);
        return;
    }
    addRunDependency("lastseat-storage");
    FS.syncfs(true, function (err) {
        if (err) console.warn("storage: IndexedDB cannot be opened: " + err);
        else Module.lastseatStorageKept = true;
        removeRunDependency("lastseat-storage");
    });
});

(function () {
    var syncing = false;
    var again = false;
    Module.lastseatSyncs = 0;
    Module.lastseatSyncStorage = function () {
        if (!Module.lastseatStorageKept) return;
        if (syncing) {
            again = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (err) {
            syncing = false;
            if (err) console.warn("storage: saving failed: " + err);
            else Module.lastseatSyncs++;
            if (again) {
                again = false;
                Module.lastseatSyncStorage();
            }
        });
    };
    if (typeof document !== "undefined") {
        document.addEventListener("visibilitychange", function () {
            if (document.hidden) Module.lastseatSyncStorage();
        });
        window.addEventListener("pagehide", function () {
            Module.lastseatSyncStorage();
        });
    }
})();

// Browsers let sound start only from a player's gesture, and the start of a touch is not one
// everywhere (the end of the touch is), so every tap's end, click or key resumes the audio while
// it is not running: the first one starts the music, and a later one brings it back after the
// browser held it (a call, a lock screen). In the background the sound pauses with the game.
(function () {
    if (typeof document === "undefined") return;
    function contexts(each) {
        if (typeof AL === "undefined" || !AL.contexts) return;
        Object.keys(AL.contexts).forEach(function (id) {
            var audio = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (audio && audio.state !== "closed") each(audio);
        });
    }
    function resume() {
        if (document.hidden) return;
        contexts(function (audio) {
            if (audio.state !== "running") audio.resume().catch(function () {});
        });
    }
    ["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function (name) {
        document.addEventListener(name, resume, true);
    });
    document.addEventListener("visibilitychange", function () {
        if (document.hidden)
            contexts(function (audio) { audio.suspend().catch(function () {}); });
        else
            resume();
    });
})();
