// Renders a ZPL file with a renderer that shares nothing with the program (the npm package
// zpl-renderer-js): one PNG a label format, PREFIX0.png, PREFIX1.png, ...; prints how many.
// usage: node render-zpl.cjs NODE_MODULES IN.zpl PREFIX WIDTH_MM HEIGHT_MM DOTS_PER_MM
const fs = require("fs");
const path = require("path");

const [modules, input, prefix, width, height, dotsPerMm] = process.argv.slice(2);
const { ready } = require(path.join(modules, "zpl-renderer-js"));

(async () => {
  const { api } = await ready;
  const labels = await api.zplToBase64MultipleAsync(fs.readFileSync(input, "latin1"), +width, +height, +dotsPerMm);
  labels.forEach((png, i) => fs.writeFileSync(`${prefix}${i}.png`, Buffer.from(png, "base64")));
  console.log(labels.length);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
