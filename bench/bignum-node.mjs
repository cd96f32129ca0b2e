// Times break_infinity.js on the operations of BigNumberBench.cpp and prints both side by side.
//
//   node bignum-node.mjs SCRATCH_DIR OURS_JSON
//
// SCRATCH_DIR holds node_modules/break_infinity.js (installed there by bignum-vs-break-infinity.sh);
// OURS_JSON is vornik-bench's --benchmark_format=json output (the best repetition of each is used).
// The pools are built exactly as in BigNumberBench.cpp (same xorshift generator, constants and order
// of draws), so both sides see the same pairs: exponents up to 300, close pairs (at most 15 apart),
// far pairs (33 to 90 apart, past a double's digits).

import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const [scratch, oursJson] = process.argv.slice(2);
if (!scratch || !oursJson) {
  console.error("usage: node bignum-node.mjs SCRATCH_DIR OURS_JSON");
  process.exit(2);
}
const require = createRequire(path.join(path.resolve(scratch), "package.json"));
const Decimal = require("break_infinity.js");
const libVersion = require("break_infinity.js/package.json").version;

const POOL_SIZE = 1024;
const SEED = 2463534242;
const MANTISSA_STEPS = 999000;
const EXPONENT_STEPS = 101;
const CLOSE_STEPS = 6;
const FAR_FIRST_STEP = 11;
const FAR_STEPS = 20;
const ACCUMULATE_RUN = 1000;
const PRICE_GROWTH = 1.07;

let state = SEED >>> 0;
function xorShift() {
  state = (state ^ (state << 13)) >>> 0;
  state = (state ^ (state >>> 17)) >>> 0;
  state = (state ^ (state << 5)) >>> 0;
  return state;
}
const mantissa = () => 1 + (xorShift() % MANTISSA_STEPS) / 1000;
const exponent = () => 3 * (xorShift() % EXPONENT_STEPS);
// Same draws in the same order as ThePools() in BigNumberBench.cpp.
const wide = [];
for (let i = 0; i < POOL_SIZE; i++) {
  const m = mantissa();
  wide.push(Decimal.fromMantissaExponent(m, exponent()));
}
function pairs(far) {
  const as = [], bs = [];
  for (let i = 0; i < POOL_SIZE; i++) {
    const m = mantissa();
    const e = exponent();
    const m2 = mantissa();
    const gap = 3 * (far ? FAR_FIRST_STEP + (xorShift() % FAR_STEPS) : xorShift() % CLOSE_STEPS);
    let a = Decimal.fromMantissaExponent(m, e);
    let b = Decimal.fromMantissaExponent(m2, e + gap);
    if (a.lt(b)) [a, b] = [b, a];
    as.push(a);
    bs.push(b);
  }
  return [as, bs];
}
const [closeA, closeB] = pairs(false);
const [farA, farB] = pairs(true);

// Every result feeds the sink, so the engine cannot drop the work.
let sink = 0;
// Neighbours (k, k + 1) in the wide pool, wrapping before the last element; pairs in order.
const LAST = POOL_SIZE - 1;
const next = (k) => (k + 1 === LAST ? 0 : k + 1);
const nextPair = (k) => (k + 1 === POOL_SIZE ? 0 : k + 1);
const ops = {
  add(n) {
    for (let i = 0, k = 0; i < n; i++, k = nextPair(k)) sink += closeA[k].add(closeB[k]).e;
  },
  "add, far apart"(n) {
    for (let i = 0, k = 0; i < n; i++, k = nextPair(k)) sink += farA[k].add(farB[k]).e;
  },
  subtract(n) {
    for (let i = 0, k = 0; i < n; i++, k = nextPair(k)) sink += closeA[k].sub(closeB[k]).e;
  },
  multiply(n) {
    for (let i = 0, k = 0; i < n; i++, k = next(k)) sink += wide[k].mul(wide[k + 1]).e;
  },
  "multiply by a double"(n) {
    for (let i = 0, k = 0; i < n; i++, k = next(k)) sink += wide[k].mul(PRICE_GROWTH).e;
  },
  divide(n) {
    for (let i = 0, k = 0; i < n; i++, k = next(k)) sink += wide[k].div(wide[k + 1]).e;
  },
  compare(n) {
    for (let i = 0, k = 0; i < n; i++, k = next(k)) sink += wide[k].lt(wide[k + 1]) ? 1 : 0;
  },
  // The library's nearest to our short display: one decimal and the power of ten.
  format(n) {
    for (let i = 0, k = 0; i < n; i++, k = next(k)) sink += wide[k].toExponential(1).length;
  },
  // Fixed digits on both sides: one decimal and the power of ten.
  "format, fixed digits"(n) {
    for (let i = 0, k = 0; i < n; i++, k = next(k)) sink += wide[k].toExponential(1).length;
  },
  accumulate(n) {
    let sum = new Decimal(0);
    let price = new Decimal(1);
    let step = 0;
    for (let i = 0; i < n; i++) {
      sum = sum.add(price);
      price = price.mul(PRICE_GROWTH);
      if (++step === ACCUMULATE_RUN) {
        sink += sum.e + price.e;
        step = 0;
        sum = new Decimal(0);
        price = new Decimal(1);
      }
    }
    sink += sum.e;
  },
};

// Best of several timed runs after a warm-up, in nanoseconds per operation.
function time(run) {
  const n = 2_000_000;
  for (let w = 0; w < 3; w++) run(n / 10);
  let best = Infinity;
  for (let r = 0; r < 7; r++) {
    const start = process.hrtime.bigint();
    run(n);
    const ns = Number(process.hrtime.bigint() - start) / n;
    best = Math.min(best, ns);
  }
  return best;
}

const benchNames = {
  add: "BM_BigNumberAdd",
  "add, far apart": "BM_BigNumberAddFar",
  subtract: "BM_BigNumberSubtract",
  multiply: "BM_BigNumberMultiply",
  "multiply by a double": "BM_BigNumberMultiplyDouble",
  divide: "BM_BigNumberDivide",
  compare: "BM_BigNumberCompare",
  format: "BM_BigNumberFormat",
  "format, fixed digits": "BM_BigNumberFormat10",
  accumulate: "BM_BigNumberAccumulate",
};
const unitToNs = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };
const ours = new Map();
for (const b of JSON.parse(readFileSync(oursJson, "utf8")).benchmarks) {
  if (b.run_type && b.run_type !== "iteration") continue;
  // Best repetition, as for the Node.js side.
  const name = b.run_name ?? b.name;
  const ns = b.real_time * unitToNs[b.time_unit];
  ours.set(name, Math.min(ns, ours.get(name) ?? Infinity));
}

const rows = [];
let logSum = 0;
for (const [op, run] of Object.entries(ops)) {
  const theirs = time(run);
  const mine = ours.get(benchNames[op]);
  if (mine === undefined) {
    console.error(`missing ${benchNames[op]} in ${oursJson}`);
    process.exit(1);
  }
  rows.push([op, mine.toFixed(2), theirs.toFixed(2), (theirs / mine).toFixed(1) + "x"]);
  logSum += Math.log(theirs / mine);
}
const geometricMean = Math.exp(logSum / rows.length);
if (sink === 0.5) console.log("");  // never true; keeps the sink alive

const header = ["operation", "vornik BigNumber (ns/op)", `break_infinity.js ${libVersion} (ns/op)`, "speed-up"];
const widths = header.map((h, c) => Math.max(h.length, ...rows.map((r) => r[c].length)));
const line = (cells) => "| " + cells.map((s, c) => (c === 0 ? s.padEnd(widths[c]) : s.padStart(widths[c]))).join(" | ") + " |";
console.log(line(header));
console.log("|" + widths.map((w, c) => (c === 0 ? "-".repeat(w + 2) : "-".repeat(w + 1) + ":")).join("|") + "|");
for (const r of rows) console.log(line(r));
console.log(`\ngeometric mean of the speed-ups: ${geometricMean.toFixed(1)}x`);
