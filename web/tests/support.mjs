// Shared by the browser tests and the measurements: a local server for the built page, headless
// Chromium (software WebGL2 through SwiftShader), and reading the game from the page.
import {spawn} from "node:child_process";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const site = process.env.LASTSEAT_SITE || path.resolve("build/web/site");

// Serves `dir` on a free port of 127.0.0.1; resolves to {url, close}.
export function serve(dir = site) {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                         "--directory", dir], {stdio: ["ignore", "pipe", "pipe"]});
        let out = "";
        const timer = setTimeout(() => reject(new Error("http.server did not start: " + out)),
                                 10000);
        server.stdout.on("data", chunk => {
            out += chunk;
            const m = /port (\d+)/.exec(out);
            if (m) {
                clearTimeout(timer);
                resolve({url: `http://127.0.0.1:${m[1]}/`, close: () => server.kill()});
            }
        });
        server.on("error", reject);
    });
}

export function launch() {
    return puppeteer.launch({
        executablePath: process.env.LASTSEAT_CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
               "--autoplay-policy=no-user-gesture-required", "--disable-gpu-vsync"],
    });
}

// A phone-sized portrait page with touch; console lines go to `log`.
export async function newPage(context, log = []) {
    const page = await context.newPage();
    await page.setViewport({width: 360, height: 640, deviceScaleFactor: 1, isMobile: true,
                            hasTouch: true});
    page.on("console", m => log.push(m.text()));
    page.on("pageerror", e => log.push("pageerror: " + e.message));
    return page;
}

// Reads the page through the DevTools protocol without a user gesture: puppeteer's evaluate
// counts as one, and a test that gave the page gestures could not see whether the game's sound
// waits for the player's first touch. `expression` must yield a JSON-able value.
const quietSessions = new WeakMap();
export async function quiet(page, expression) {
    if (!quietSessions.has(page)) quietSessions.set(page, page.createCDPSession());
    const session = await quietSessions.get(page);
    const out = await session.send("Runtime.evaluate", {expression, returnByValue: true,
                                                        awaitPromise: true, userGesture: false});
    if (out.exceptionDetails)
        throw new Error(`${expression}: ${out.exceptionDetails.exception?.description ??
                                             out.exceptionDetails.text}`);
    return out.result.value;
}

export async function waitFirstFrame(page, timeout) {
    const start = Date.now();
    while (!(await quiet(page, "!!(window.Module && Module.lastseatFirstFrameMs > 0)"))) {
        if (Date.now() - start > timeout)
            throw new Error(`no first frame within ${timeout} ms`);
        await new Promise(r => setTimeout(r, 50));
    }
}

export async function probe(page) {
    return JSON.parse(await quiet(page, "UTF8ToString(Module._lastseat_probe())"));
}

// Where a named UI element is, in CSS pixels of the page, with its colour when it has one.
export async function element(page, name) {
    return JSON.parse(await quiet(page, `Module.ccall("lastseat_element_point", "string", ` +
                                            `["string"], [${JSON.stringify(name)}])`));
}

export async function waitFor(page, test, timeout, what) {
    const start = Date.now();
    for (;;) {
        const state = await probe(page);
        if (test(state)) return state;
        if (Date.now() - start > timeout)
            throw new Error(`timed out after ${timeout} ms waiting for ${what}; last state ` +
                            JSON.stringify(state));
        await new Promise(r => setTimeout(r, 100));
    }
}

// The page as a player sees it: a screenshot, decoded in the page; returns a reader of pixels
// at CSS coordinates as [r, g, b].
export async function screen(page) {
    const png = await page.screenshot({encoding: "base64"});
    const pixels = await page.evaluate(async data => {
        const img = new Image();
        img.src = "data:image/png;base64," + data;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        return {w: img.width, h: img.height,
                data: Array.from(g.getImageData(0, 0, img.width, img.height).data)};
    }, png);
    const ratio = pixels.w / (await page.evaluate(() => innerWidth));
    return (x, y) => {
        const i = (Math.round(y * ratio) * pixels.w + Math.round(x * ratio)) * 4;
        return [pixels.data[i], pixels.data[i + 1], pixels.data[i + 2]];
    };
}

export function near(actual, expected, tolerance) {
    return actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
}

export const to255 = c => c.slice(0, 3).map(v => Math.round(v * 255));
