// The page around the game: checks for WebGL2, downloads the content and the game's code with a
// loading bar (and a retry when a download fails), starts the game, shows its messages, and registers the
// service worker that lets a second visit play offline.
"use strict";

var Module = {
    canvas: document.getElementById("canvas"),
    arguments: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
};

(function () {
    var query = new URLSearchParams(location.search);
    if (query.has("autoplay")) Module.arguments.push("--autoplay");
    if (query.has("debug")) Module.arguments.push("--debug");

    var fill = document.getElementById("loading-fill");
    var loadingText = document.getElementById("loading-text");
    var box = document.getElementById("message");
    var boxText = document.getElementById("message-text");
    var retry = document.getElementById("message-retry");

    // kind "error": play cannot go on; "notice": a line under the game; "retry": an error with a
    // button that tries again.
    window.lastseatShowMessage = function (kind, text, onRetry) {
        boxText.textContent = text;
        box.className = kind === "notice" ? "notice" : "error";
        box.hidden = false;
        retry.hidden = !onRetry;
        retry.onclick = onRetry ? function () { box.hidden = true; onRetry(); } : null;
        if (kind !== "notice") document.body.dataset.state = "error";
        console.warn("lastseat " + kind + ": " + text);
    };
    window.lastseatStarted = function () {
        document.body.dataset.state = "running";
    };

    function hasWebGl2() {
        try {
            return !!document.createElement("canvas").getContext("webgl2");
        } catch (e) {
            return false;
        }
    }

    // The page downloads game.data and game.wasm itself, so the bar shows their progress and a
    // failure of either can be retried without reloading; the module takes them through
    // getPreloadedPackage and instantiateWasm.
    var progress = {};
    function showProgress() {
        var got = 0, total = 0;
        Object.keys(progress).forEach(function (k) {
            got += progress[k].got;
            total += progress[k].total;
        });
        if (!total) return;
        fill.style.width = Math.min(100, (100 * got) / total).toFixed(1) + "%";
        loadingText.textContent = "Loading… " + Math.round(got / 1024) + " / " +
            Math.round(total / 1024) + " KB";
    }
    function download(url) {
        return fetch(url).then(function (response) {
            if (!response.ok) throw new Error(url + ": HTTP " + response.status);
            var total = Number(response.headers.get("Content-Length")) || 0;
            if (!response.body || !total) return response.arrayBuffer();
            var reader = response.body.getReader();
            var parts = [];
            var got = 0;
            progress[url] = {got: 0, total: total};
            function pump() {
                return reader.read().then(function (step) {
                    if (step.done) {
                        var all = new Uint8Array(got);
                        var at = 0;
                        parts.forEach(function (p) { all.set(p, at); at += p.length; });
                        return all.buffer;
                    }
                    parts.push(step.value);
                    got += step.value.length;
                    progress[url].got = got;
                    showProgress();
                    return pump();
                });
            }
            return pump();
        }).catch(function (e) {
            // A network failure says only "Failed to fetch": name the file.
            throw new Error(e && e.message && e.message.indexOf(url) === 0 ? e.message
                                                                         : url + ": " + e);
        });
    }

    function failed(what) {
        document.body.dataset.state = "error";
        window.lastseatShowMessage("retry", "The game could not be downloaded (" + what +
            "). Check the connection and try again.", start);
    }

    var scriptAdded = false;
    function start() {
        document.body.dataset.state = "loading";
        fill.style.width = "0";
        progress = {};
        Promise.all([download("game.data"), download("game.wasm")]).then(function (files) {
            var data = files[0];
            var wasm = files[1];
            Module.getPreloadedPackage = function () {
                var out = data;
                data = null;
                return out;
            };
            Module.instantiateWasm = function (imports, receive) {
                WebAssembly.instantiate(wasm, imports).then(function (result) {
                    wasm = null;
                    receive(result.instance, result.module);
                }).catch(function (e) {
                    window.lastseatShowMessage("error", "The game could not start: " + e);
                });
                return {};
            };
            Module.onAbort = function (what) {
                window.lastseatShowMessage("retry", "The game stopped: " + what,
                    function () { location.reload(); });
            };
            if (scriptAdded) return;
            scriptAdded = true;
            var script = document.createElement("script");
            script.src = "game.js";
            script.onerror = function () {
                scriptAdded = false;
                script.remove();
                failed("game.js");
            };
            document.body.appendChild(script);
        }).catch(function (e) {
            failed(e && e.message ? e.message : String(e));
        });
    }

    if (!hasWebGl2()) {
        window.lastseatShowMessage("error",
            "This browser cannot show Last Seat: it needs WebGL2. Try a current Chrome, " +
            "Firefox or Safari.");
        return;
    }
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
        navigator.serviceWorker.register("sw.js").catch(function (e) {
            console.warn("service worker: " + e);
        });
    }
    start();
})();
