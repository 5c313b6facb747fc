// What the browser tests share besides the page driver: pauses, their progress lines, the board's
// clock read from a dump, and a tab hidden or shown as the browser does it.
import { find } from "./scene.mjs";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const step = (text) => console.log(`  - ${text}`);

const CLOCK = /\/MainGame\/ShaderLayer\/LabelAtlas$/;
// The board's clock in seconds; -1 while there is none.
export const clockOf = (dump) => {
  const label = find(dump, CLOCK).find((entry) => entry.node.tag === 1011);
  if (!label) return -1;
  const [minutes, seconds] = label.node.text.split(":").map(Number);
  return minutes * 60 + seconds;
};

// A script for page.evaluate: the tab hidden (or shown), with the event the browser sends.
export const visibilityScript = (hidden) => `(() => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${hidden ? "hidden" : "visible"}" });
  document.dispatchEvent(new Event("visibilitychange"));
  return true;
})()`;
