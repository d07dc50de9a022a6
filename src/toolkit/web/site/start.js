// Fetches and compiles the wasm that the page preloads while the page is
// still being read, so that the program's script, once it runs, makes the
// program from it at once (page/wasm.js). A server that gives wasm another
// type still gets it compiled, from its bytes. It names no build, so that
// the page's policy allows it by one hash whichever build it starts.
self.pikoraWasm = fetch(document.querySelector('link[rel="preload"][as="fetch"]').href).then(function(response) {
  if (!response.ok) throw new Error('no ' + response.url + ': ' + response.status);
  if (/^application\/wasm\b/.test(response.headers.get('Content-Type'))) return WebAssembly.compileStreaming(response);
  return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
}).then(function(module) {
  self.pikoraWasm.module = module;
  return module;
});
// Told to the program, which says it, if it comes to run.
self.pikoraWasm.catch(function() {});
