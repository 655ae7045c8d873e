// The same simulation everywhere: the headless program built for node plays the same 60 s of
// autoplay as the native program, with the same seed, and writes the same trace. Floats may
// differ in their last bits between the two compilers' maths, so numbers are compared within
// a tolerance; everything else must be equal.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {it} from "node:test";

const native = process.env.LASTSEAT_NATIVE_PROGRAM || path.resolve("build/ci/lastseat");
const nodeProgram = process.env.LASTSEAT_NODE_PROGRAM || path.resolve("build/web/lastseat.js");
const content = process.env.LASTSEAT_CONTENT || path.resolve("content");

// |a - b| <= 1e-4 + 1e-5 |a|: far below anything a player or the game could tell apart.
const ABSOLUTE = 1e-4;
const RELATIVE = 1e-5;

function run(command, args, name) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `lastseat_${name}_`));
    const trace = path.join(dir, "trace.jsonl");
    const result = spawnSync(command, [...args, "--headless", "--seconds", "60", "--autoplay",
                                       "--seed", "7", "--content", content, "--data-dir",
                                       path.join(dir, "data"), "--trace", trace],
                             {encoding: "utf8", timeout: 120000});
    assert.equal(result.status, 0, `${name} failed: ${result.stderr}`);
    const lines = fs.readFileSync(trace, "utf8").trim().split("\n").map(l => JSON.parse(l));
    fs.rmSync(dir, {recursive: true, force: true});
    return lines;
}

// The first difference between two JSON values, as a path and the two values; null if none.
function difference(a, b, where = "") {
    if (typeof a === "number" && typeof b === "number") {
        return Math.abs(a - b) <= ABSOLUTE + RELATIVE * Math.abs(a) ? null : {where, a, b};
    }
    if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
        return {where, a, b};
    if (typeof a !== "object" || a === null) return a === b ? null : {where, a, b};
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) {
        const d = difference(a[k], b[k], `${where}/${k}`);
        if (d) return d;
    }
    return null;
}

it("the node build's 60 s autoplay trace equals the native one", () => {
    const ours = run(native, [], "native");
    const theirs = run(process.execPath, ["--no-experimental-fetch", nodeProgram], "node");
    assert.ok(ours.length > 20, `a real trace: ${ours.length} lines`);
    assert.ok(ours.some(l => l.name === "OnLevelCompleted"), "the autoplay wins a level");
    for (let i = 0; i < Math.max(ours.length, theirs.length); ++i) {
        const d = difference(ours[i], theirs[i]);
        if (d)
            assert.fail(`line ${i + 1} differs at ${d.where}: native ${JSON.stringify(d.a)}, ` +
                        `node ${JSON.stringify(d.b)}\nnative: ${JSON.stringify(ours[i])}\n` +
                        `node:   ${JSON.stringify(theirs[i])}`);
    }
});
