// The page in headless Chromium: the real page, the real game, WebGL2 through SwiftShader.
import assert from "node:assert/strict";
import {after, before, describe, it} from "node:test";

import {element, launch, near, newPage, probe, quiet, screen, serve, to255, waitFirstFrame,
        waitFor} from "./support.mjs";

let server;
let browser;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// Each test in a fresh profile: its own IndexedDB, caches and service worker.
async function fresh(query = "", setup) {
    const context = await browser.createBrowserContext();
    const log = [];
    const page = await newPage(context, log);
    if (setup) await setup(page);
    await page.goto(server.url + query);
    return {context, page, log};
}

const audioState = page => quiet(page, `(() => {
    const ctx = typeof AL !== "undefined" && AL.currentCtx;
    if (!ctx) return {context: "none", music: false};
    return {
        context: ctx.audioCtx.state,
        music: Object.values(ctx.sources).some(s => s && s.looping && s.state === 0x1012),
    };
})()`);

// Headless Chromium lets any page play sound; phones' browsers start an AudioContext suspended
// and resume it only within a gesture, and the start of a touch is not one. This page gets
// that rule.
const phoneAudioRule = page => page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    window.AudioContext = window.webkitAudioContext = class extends Real {
        constructor(...args) {
            super(...args);
            if (!navigator.userActivation.isActive) super.suspend();
        }
        resume() {
            return navigator.userActivation.isActive ? super.resume() : Promise.resolve();
        }
    };
});

// Touches through the DevTools protocol, one session per page so a hold can be let go.
async function touchscreen(page) {
    const session = await page.createCDPSession();
    return (type, x, y) => session.send("Input.dispatchTouchEvent",
                                        {type, touchPoints: type === "touchEnd" ? [] : [{x, y}]});
}

describe("the page", () => {
    it("shows the welcome screen within 5 s: start button, sky and road", async () => {
        const {context, page, log} = await fresh();
        try {
            await waitFirstFrame(page, 5000).catch(e => {
                throw new Error(e.message + "\n" + log.join("\n"));
            });
            const state = await waitFor(page, s => s.screens.includes("welcome"), 2000,
                                        "the welcome screen");
            await waitFor(page, s => s.frame >= 3, 5000, "a few frames");
            const start = await element(page, "startbutton");
            assert.ok(start && start.color, "the start button is on the screen");
            const at = await screen(page);
            // Beside the label, the button shows its own colour.
            const x = start.left + 0.08 * (start.right - start.left);
            assert.ok(near(at(x, start.y), to255(start.color), 16),
                      `start button at (${x}, ${start.y}): ${at(x, start.y)} vs ` +
                          to255(start.color));
            // The sky above the street fades into the fog colour at the horizon.
            const sky = at(180, 110);
            assert.ok(near(sky, to255(state.fog), 60), `sky ${sky} vs fog ${to255(state.fog)}`);
            // The road on the left: a grey darker than the sky.
            const road = at(25, 400);
            assert.ok(Math.max(...road) - Math.min(...road) < 40 &&
                          Math.max(...road) < Math.max(...sky) - 60,
                      `road ${road}, sky ${sky}`);

            // Turned to landscape, the portrait game stands in the middle between black bars.
            await page.setViewport({width: 640, height: 360, deviceScaleFactor: 1, isMobile: true,
                                    hasTouch: true});
            const turned = (await probe(page)).frame;
            await waitFor(page, s => s.frame >= turned + 3, 5000, "frames in landscape");
            const wide = await element(page, "startbutton");
            assert.ok(Math.abs(wide.x - 320) < 2 && wide.right - wide.left < 0.4 * 640,
                      `start button in landscape ${JSON.stringify(wide)}`);
            const atWide = await screen(page);
            for (const x of [10, 630])
                assert.deepEqual(atWide(x, 180), [0, 0, 0], `bar at x ${x}`);
            const widePixel = atWide(wide.left + 0.08 * (wide.right - wide.left), wide.y);
            assert.ok(near(widePixel, to255(wide.color), 16), `start button ${widePixel}`);
        } finally {
            await context.close();
        }
    });

    it("starts by a tap on the start button and runs while the touch field is held", async () => {
        const {context, page} = await fresh("", phoneAudioRule);
        try {
            await waitFirstFrame(page, 15000);
            const start = await element(page, "startbutton");
            assert.equal((await audioState(page)).context, "suspended", "no sound before a touch");
            await page.touchscreen.tap(start.x, start.y);
            await waitFor(page, s => !s.screens.includes("welcome"), 5000, "the level to start");

            // Sound starts with the first tap: the audio context runs and the music plays.
            const audio = await audioState(page);
            assert.equal(audio.context, "running");
            assert.ok(audio.music, "the music source plays");

            const field = await element(page, "touchfield");
            assert.ok(field, "the touch field is there");
            const before = (await probe(page)).progress;
            const touch = await touchscreen(page);
            await touch("touchStart", field.x, field.y);
            await waitFor(page, s => s.pressed, 3000, "the hold to reach the game");
            const moved = await waitFor(page, s => s.progress > before + 0.02, 15000,
                                        "the progress bar to grow");
            assert.ok(moved.progress > before);

            // Losing the focus lets go of the held finger, and so does going to the background.
            await quiet(page, `window.dispatchEvent(new Event("blur"))`);
            assert.equal((await waitFor(page, s => !s.pressed, 3000, "the hold to end")).held, 0);
            await touch("touchEnd", field.x, field.y);
            await touch("touchStart", field.x, field.y);
            await waitFor(page, s => s.pressed, 3000, "a new hold");
            await quiet(page, `(() => {
                Object.defineProperty(document, "hidden", {value: true, configurable: true});
                Object.defineProperty(document, "visibilityState",
                                      {value: "hidden", configurable: true});
                document.dispatchEvent(new Event("visibilitychange"));
            })()`);
            const released = await waitFor(page, s => !s.pressed, 3000, "the hold to end");
            assert.equal(released.held, 0);
            await touch("touchEnd", field.x, field.y);
        } finally {
            await context.close();
        }
    });

    it("keeps the level reached and the font's bake in IndexedDB across a reload, and checks no shipped content", async () => {
        const {context, page, log} = await fresh("?autoplay&debug");
        const atlas = "/data/cache/font_atlas.bin";
        try {
            await waitFirstFrame(page, 15000);
            assert.ok(log.some(l => l.includes("font atlas: baked")), log.join("\n"));
            const shipped = "content: check skipped: it passed before (/cache/content_check)";
            assert.ok(log.some(l => l.includes(shipped)), log.join("\n"));
            const won = await waitFor(page, s => s.level >= 2, 120000, "a level won");
            await page.waitForFunction(() => Module.lastseatSyncs > 0, {timeout: 10000});
            log.length = 0;
            await page.goto(server.url + "?debug");
            await waitFirstFrame(page, 15000);
            const again = await probe(page);
            assert.ok(again.level >= won.level, `stored level ${again.level} after ${won.level}`);
            assert.equal(again.labels.leveltxt, `Level ${again.level}`);
            assert.equal(again.storageKept, true);
            assert.ok(log.some(l => l.includes(`font atlas: read from ${atlas}`)), log.join("\n"));
            assert.ok(log.some(l => l.includes(shipped)), log.join("\n"));
        } finally {
            await context.close();
        }
    });

    it("plays offline on a second visit", async () => {
        const {context, page} = await fresh();
        try {
            await waitFirstFrame(page, 15000);
            await page.waitForFunction(async () => {
                await navigator.serviceWorker.ready;
                const cache = await caches.open("lastseat-v1");
                return !!(await cache.match("game.data"));
            }, {timeout: 30000, polling: 200});
            await page.setOfflineMode(true);
            await page.reload();
            await waitFirstFrame(page, 15000);
            assert.ok((await probe(page)).screens.includes("welcome"));
        } finally {
            await context.close();
        }
    });
});

describe("bad input", () => {
    it("says so when the browser has no WebGL2", async () => {
        const {context, page} = await fresh("", page => page.evaluateOnNewDocument(() => {
            const real = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return kind === "webgl2" ? null : real.call(this, kind, ...rest);
            };
        }));
        try {
            await page.waitForSelector("#message:not([hidden])", {timeout: 5000});
            const text = await page.$eval("#message-text", e => e.textContent);
            assert.match(text, /WebGL2/);
        } finally {
            await context.close();
        }
    });

    it("offers a retry when a download fails, and the retry starts the game", async () => {
        for (const file of ["game.data", "game.wasm", "game.js"]) {
            let refuse = true;
            const {context, page} = await fresh("", async page => {
                await page.setRequestInterception(true);
                page.on("request", r => {
                    if (refuse && r.url().endsWith(file)) r.abort("internetdisconnected");
                    else r.continue();
                });
            });
            try {
                await page.waitForSelector("#message-retry:not([hidden])", {timeout: 10000});
                const text = await page.$eval("#message-text", e => e.textContent);
                assert.match(text, new RegExp(`downloaded \\(${file}`), text);
                refuse = false;
                await page.click("#message-retry");
                await waitFirstFrame(page, 15000);
            } finally {
                await context.close();
            }
        }
    });

    it("plays without storage and says progress will not be kept", async () => {
        const {context, page} = await fresh("", page => page.evaluateOnNewDocument(() => {
            Object.defineProperty(window, "indexedDB", {
                get() { throw new DOMException("refused", "SecurityError"); },
            });
        }));
        try {
            await waitFirstFrame(page, 15000);
            assert.equal((await probe(page)).storageKept, false);
            assert.match(await page.$eval("#message-text", e => e.textContent),
                         /will not be kept/);
        } finally {
            await context.close();
        }
    });
});
