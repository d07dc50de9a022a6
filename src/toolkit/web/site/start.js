// Fetches and compiles the wasm that the page preloads while the page is
// still being read, so that the program's script, once it runs, makes the
// program from it at once (page/wasm.js). It names no build, so that the
// page's policy allows it by one hash whichever build it starts.
// Compiled from its bytes at once, on the page's thread, as they are all in:
// the wasm comes in one piece long before that thread is free, so streaming
// gains nothing, and a compilation in the background hands the module over in
// a task of its own, with a frame at times before it. An engine that will not
// compile a module this big at once compiles it in the background.
self.pikoraWasm = fetch(document.querySelector('link[rel="preload"][as="fetch"]').href).then(function(response) {
  if (!response.ok) throw new Error('no ' + response.url + ': ' + response.status);
  return response.arrayBuffer();
}).then(function(bytes) {
  try {
    return new WebAssembly.Module(bytes);
  } catch (error) {
    return WebAssembly.compile(bytes);
  }
}).then(function(module) {
  self.pikoraWasm.module = module;
  return module;
});
// Told to the program, which says it, if it comes to run.
self.pikoraWasm.catch(function() {});
