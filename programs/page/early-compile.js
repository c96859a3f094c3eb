// The page's first script, at the top of its head: fetches and compiles the
// program's WebAssembly at once, while the rest of the page is parsed and
// laid out and the page's script arrives, rather than when that script runs
// (the generated script would start it only then). It sets one global,
// `slopewrightCompiled`: a promise of the compiled module, which the page's
// script (script/page.js) instantiates with the program's imports. Where the
// browser cannot compile while the file streams in, it compiles the whole
// file once it is there. Asked for as this script is, with the build's name
// in the address, so the service worker answers from its cache.
'use strict';

window.slopewrightCompiled = (() => {
  const build = new URL(document.currentScript.src).searchParams.get('build');
  const address = `slopewright.wasm?build=${build}`;
  const whole = () => fetch(address).then(response => response.arrayBuffer()).then(bytes => WebAssembly.compile(bytes));
  if (typeof WebAssembly.compileStreaming !== 'function') return whole();
  return WebAssembly.compileStreaming(fetch(address)).catch(whole);
})();
