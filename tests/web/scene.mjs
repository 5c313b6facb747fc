// Reads the game's scene dump (the same JSON the headless runner's `dump` writes): finds nodes and
// where they are on the design plane.

// Layers, scenes and menus place their children from their own position, ignoring their anchor.
const placesFromPosition = (name) => /Scene$|Menu$|Layer$|^MainGame$|^Selection$|^MainMenu$/.test(name);

// Every node with its centre in design units (rotation and scale are not used by the screens read).
export function nodes(dump) {
  const found = [];
  function walk(node, origin, path) {
    const [x, y] = [origin[0] + node.position[0], origin[1] + node.position[1]];
    const [w, h] = node.contentSize;
    const left = placesFromPosition(node.class) ? x : x - node.anchor[0] * w;
    const bottom = placesFromPosition(node.class) ? y : y - node.anchor[1] * h;
    const here = `${path}/${node.class}`;
    found.push({ node, path: here, center: [left + w / 2, bottom + h / 2], visible: node.visible });
    for (const child of node.children || []) walk(child, placesFromPosition(node.class) ? [x, y] : [left, bottom], here);
  }
  if (dump.scene) walk(dump.scene, [0, 0], "");
  return found;
}

export function find(dump, pattern) {
  return nodes(dump).filter((entry) => pattern.test(entry.path));
}

export function has(dump, pattern) {
  return find(dump, pattern).length > 0;
}
