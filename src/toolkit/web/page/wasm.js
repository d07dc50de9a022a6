// The program is made from the wasm that index.html began to fetch and
// compile from its head (site/start.js), where it did, rather than fetching
// it once more after the script has run.
if (globalThis.pikoraWasm) {
  Module['instantiateWasm'] = function(imports, receive) {
    globalThis.pikoraWasm.then(function(module) {
      return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
    }).catch(function(error) { console.error('the program could not start: ' + error); });
    return {};
  };
}
