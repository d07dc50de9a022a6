// The program is made from the wasm that index.html began to fetch and
// compile from its head (site/start.js), rather than fetching it once more
// after the script has run. Compiled by the time the script runs, it is made
// at once, and the program starts as the script ends. A page without that
// start (the build's own run of the page) has the script fetch its wasm.
// The runtime asks this for the program in place of its own instantiation
// (site/make_site.cmake puts it there): a promise, or a thenable that
// answers at once, of what WebAssembly.instantiate gives for bytes.
function instantiatePage(imports) {
  const early = globalThis.pikoraWasm;
  if (early && early.module) {
    let instance = null;
    try {
      instance = new WebAssembly.Instance(early.module, imports);
    } catch (error) {
      // An engine may keep a module this big from being made at once: then as below.
    }
    if (instance) return {then: function(receive) { receive({instance: instance}); }};
  }
  const module = early || fetch("pikora.wasm").then(function(response) {
    return response.arrayBuffer();
  }).then(function(bytes) { return WebAssembly.compile(bytes); });
  return module.then(function(compiled) {
    return WebAssembly.instantiate(compiled, imports);
  }).then(function(instance) { return {instance: instance}; }, function(error) {
    console.error('the program could not start: ' + error);
    return new Promise(function() {});
  });
}
