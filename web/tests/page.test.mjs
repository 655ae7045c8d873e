// The page in headless Chromium: the real page, the real game, WebGL2 through SwiftShader.
import assert from "node:assert/strict";
import {after, before, describe, it} from "node:test";

import {element, launch, near, newPage, probe, screen, serve, to255, waitFirstFrame, waitFor}
    from "./support.mjs";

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

const AL_PLAYING = 0x1012;
const audioState = page => page.evaluate(AL_PLAYING => {
    const ctx = typeof AL !== "undefined" && AL.currentCtx;
    if (!ctx) return {context: "none", music: false};
    return {
        context: ctx.audioCtx.state,
        music: Object.values(ctx.sources).some(s => s && s.looping && s.state === AL_PLAYING),
    };
}, AL_PLAYING);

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
        } finally {
            await context.close();
        }
    });

    it("starts by a tap on the start button and runs while the touch field is held", async () => {
        const {context, page} = await fresh();
        try {
            await waitFirstFrame(page, 15000);
            const start = await element(page, "startbutton");
            await page.touchscreen.tap(start.x, start.y);
            await waitFor(page, s => !s.screens.includes("welcome"), 5000, "the level to start");
            const field = await element(page, "touchfield");
            assert.ok(field, "the touch field is there");
            const before = (await probe(page)).progress;
            const touch = await touchscreen(page);
            await touch("touchStart", field.x, field.y);
            await waitFor(page, s => s.pressed, 3000, "the hold to reach the game");
            const moved = await waitFor(page, s => s.progress > before + 0.02, 15000,
                                        "the progress bar to grow");
            assert.ok(moved.progress > before);

            // Sound starts with the first touch: the audio context runs and the music plays.
            const audio = await audioState(page);
            assert.equal(audio.context, "running");
            assert.ok(audio.music, "the music source plays");

            // Going to the background lets go of the held finger.
            await page.evaluate(() => {
                Object.defineProperty(document, "hidden", {value: true, configurable: true});
                Object.defineProperty(document, "visibilityState",
                                      {value: "hidden", configurable: true});
                document.dispatchEvent(new Event("visibilitychange"));
            });
            const released = await waitFor(page, s => !s.pressed, 3000, "the hold to end");
            assert.equal(released.held, 0);
            await touch("touchEnd", field.x, field.y);
        } finally {
            await context.close();
        }
    });

    it("keeps the level reached in IndexedDB across a reload", async () => {
        const {context, page} = await fresh("?autoplay");
        try {
            await waitFirstFrame(page, 15000);
            const won = await waitFor(page, s => s.level >= 2, 120000, "a level won");
            await page.waitForFunction(() => Module.lastseatSyncs > 0, {timeout: 10000});
            await page.goto(server.url);
            await waitFirstFrame(page, 15000);
            const again = await probe(page);
            assert.ok(again.level >= won.level, `stored level ${again.level} after ${won.level}`);
            assert.equal(again.labels.leveltxt, `Level ${again.level}`);
            assert.equal(again.storageKept, true);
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

    it("offers a retry when the download fails, and the retry starts the game", async () => {
        let refuse = true;
        const {context, page} = await fresh("", async page => {
            await page.setRequestInterception(true);
            page.on("request", r => {
                if (refuse && r.url().endsWith("game.data")) r.abort("internetdisconnected");
                else r.continue();
            });
        });
        try {
            await page.waitForSelector("#message-retry:not([hidden])", {timeout: 10000});
            assert.match(await page.$eval("#message-text", e => e.textContent), /downloaded/);
            refuse = false;
            await page.click("#message-retry");
            await waitFirstFrame(page, 15000);
        } finally {
            await context.close();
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
