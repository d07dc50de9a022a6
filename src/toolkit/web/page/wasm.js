// The program is made from the wasm that index.html began to fetch and
// compile from its head (site/start.js), where it did, rather than fetching
// it once more after the script has run. Compiled by the time the script
// runs, it is made at once, and the program starts as the script ends.
if (globalThis.pikoraWasm) {
  Module['instantiateWasm'] = function(imports, receive) {
    const early = globalThis.pikoraWasm;
    if (early.module) {
      let instance = null;
      try {
        instance = new WebAssembly.Instance(early.module, imports);
      } catch (error) {
        // An engine may keep a module this big from being made at once: then as below.
      }
      if (instance) {
        receive(instance, early.module);
        return {};
      }
    }
    early.then(function(module) {
      return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
    }).catch(function(error) { console.error('the program could not start: ' + error); });
    return {};
  };
}
