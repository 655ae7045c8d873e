// Figures for the browser build (scripts/web --measure): what a first visit downloads, raw and
// gzipped; the time from navigation to the first frame in headless Chromium; frame times over
// 20 s of autoplay there (software WebGL2: a floor, not a phone's figure); peak JS heap and the
// wasm memory. Prints them; asserts nothing.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import {launch, newPage, serve, site, waitFirstFrame} from "./support.mjs";

const dir = process.argv[2] || site;
const firstVisit = ["index.html", "page.js", "page.css", "manifest.webmanifest", "sw.js",
                    "game.js", "game.wasm", "game.data", "icon-256.png", "icon-512.png"];
let raw = 0;
let gz = 0;
console.log("download sizes (bytes)        raw      gzip -9");
for (const file of firstVisit) {
    const bytes = fs.readFileSync(path.join(dir, file));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gz += packed;
    console.log(`  ${file.padEnd(22)} ${String(bytes.length).padStart(9)} ${String(packed).padStart(10)}`);
}
console.log(`  ${"first visit, all".padEnd(22)} ${String(raw).padStart(9)} ${String(gz).padStart(10)}`);

console.log(`machine: ${os.cpus().length} cores, load average ` +
            os.loadavg().map(v => v.toFixed(1)).join(" "));

const server = await serve(dir);
const browser = await launch();
try {
    const loads = [];
    for (let i = 0; i < 3; ++i) {
        const context = await browser.createBrowserContext();
        const page = await newPage(context);
        await page.setViewport({width: 360, height: 640, deviceScaleFactor: 2, isMobile: true,
                                hasTouch: true});
        await page.goto(server.url);
        await waitFirstFrame(page, 60000);
        loads.push(await page.evaluate(() => Module.lastseatFirstFrameMs));
        await context.close();
    }
    console.log(`page load to first frame (ms, 3 fresh loads, 720x1280 drawable): ` +
                loads.map(v => v.toFixed(0)).join(", "));

    for (const ratio of [2, 1]) await play(browser, ratio);
} finally {
    await browser.close();
    server.close();
}

// 20 s of autoplay on a 360x640 page at the given device pixel ratio: the browser's frame
// intervals (what a player sees), the time the game's own frame takes (simulation and the GL
// calls, measured around the main loop's callback), the peak JS heap, and the wasm memory
// (which only grows, so its size at the end is its peak).
async function play(browser, ratio) {
    const context = await browser.createBrowserContext();
    const page = await newPage(context);
    await page.setViewport({width: 360, height: 640, deviceScaleFactor: ratio, isMobile: true,
                            hasTouch: true});
    await page.goto(server.url + "?autoplay");
    await waitFirstFrame(page, 60000);
    let peakHeap = 0;
    const sampler = setInterval(async () => {
        try {
            const m = await page.metrics();
            peakHeap = Math.max(peakHeap, m.JSHeapUsedSize);
        } catch {}
    }, 250);
    const {intervals, work} = await page.evaluate(() => new Promise(resolve => {
        const intervals = [];
        const work = [];
        let started = 0;
        Module.preMainLoop = () => { started = performance.now(); };
        Module.postMainLoop = () => { work.push(performance.now() - started); };
        let last = performance.now();
        const end = last + 20000;
        function tick(now) {
            intervals.push(now - last);
            last = now;
            if (now < end) requestAnimationFrame(tick);
            else resolve({intervals, work});
        }
        requestAnimationFrame(tick);
    }));
    clearInterval(sampler);
    const state = JSON.parse(await page.evaluate(() => UTF8ToString(Module._lastseat_probe())));
    const wasm = await page.evaluate(() => HEAP8.buffer.byteLength);
    const size = `${360 * ratio}x${640 * ratio}`;
    console.log(`20 s of autoplay at ${size}: ${intervals.length} frames, level ${state.level} ` +
                `reached`);
    console.log(`  frame interval (ms): ${stats(intervals)}`);
    console.log(`  game's frame work (ms): ${stats(work)}`);
    console.log(`  peak JS heap ${(peakHeap / 1048576).toFixed(1)} MB, wasm memory ` +
                `${(wasm / 1048576).toFixed(1)} MB`);
    await context.close();
}

function stats(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const pick = q => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${pick(0.5).toFixed(1)}, 95th percentile ${pick(0.95).toFixed(1)}, worst ` +
           `${sorted[sorted.length - 1].toFixed(1)}`;
}
