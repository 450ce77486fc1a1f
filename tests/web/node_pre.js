// node_pre.js -- runs in each test program of the browser build, under node, before main(): the program sees the
// process's environment (ctest hands over BG_ASSET_DIR and the like; emscripten shows a program only its own),
// and gets a temporary folder of its own, since every emscripten process has the same pid and tests name their
// folders after it. The folder goes when the process ends.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var fs = require('fs'), os = require('os'), path = require('path');
  for (var name in process.env) ENV[name] = process.env[name];
  var tmp = fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'bg-wasm-'));
  ENV['TMPDIR'] = tmp;
  process.on('exit', function () {
    try { fs.rmSync(tmp, { recursive: true, force: true }); } catch (e) { /* nothing to keep */ }
  });
});
