// Loads the game's three files at once and tells how far it has come over all of them: the program
// (brisavel.js), its code (brisavel.wasm, compiled while it streams in) and its content package
// (brisavel.data). Their sizes, as the build made them, are written in below at build time, so the
// progress counts what has arrived (unpacked, whatever the server's compression) against the whole.
// The program starts once it and the content are in; the code is handed to it once compiled.
'use strict';
window.brisavelLoad = function (Module, onProgress, onFailure) {
  var kSizes = @SIZES@;
  var total = 0;
  var arrived = {};
  Object.keys(kSizes).forEach(function (name) { total += kSizes[name]; arrived[name] = 0; });

  function tell() {
    var sum = 0;
    Object.keys(arrived).forEach(function (name) { sum += Math.min(arrived[name], kSizes[name]); });
    onProgress(total > 0 ? sum / total : 1);
  }

  // The file's body as a stream that counts what passes.
  function counted(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      var reader = response.body.getReader();
      return new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) { controller.close(); return; }
            arrived[name] += part.value.byteLength;
            tell();
            controller.enqueue(part.value);
          });
        }
      });
    });
  }
  function whole(name) {
    return counted(name).then(function (stream) { return new Response(stream).arrayBuffer(); });
  }

  var code = counted('brisavel.wasm').then(function (stream) {
    var response = new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  Module.instantiateWasm = function (imports, receive) {
    code.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(onFailure);
    return {};
  };

  var program = whole('brisavel.js').then(function (bytes) { return new TextDecoder().decode(bytes); });
  var content = whole('brisavel.data');
  Promise.all([program, content]).then(function (loaded) {
    Module.getPreloadedPackage = function () { return loaded[1]; };
    var script = document.createElement('script');
    script.textContent = loaded[0] + '\n//# sourceURL=brisavel.js';
    document.body.appendChild(script);
  }).catch(onFailure);
};
