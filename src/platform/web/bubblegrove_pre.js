// bubblegrove_pre.js -- runs inside the game's module before main(): the save folder /save is restored from the
// browser's IndexedDB before the game starts, and copied back whenever the game asks (after every save and
// when the page is hidden). One copy runs at a time; a request during one makes one more afterwards.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('bg-save');
  FS.syncfs(true, function (err) {
    // Without storage (a private window that refuses it) the game runs on; the progress lasts for this visit.
    if (err) console.warn('Bubble Grove: no saved progress could be read from this browser (' + err + ')');
    removeRunDependency('bg-save');
  });
});

var bgSync = { busy: false, again: false, done: 0, failed: 0 };
Module['bgSyncData'] = function () {
  if (bgSync.busy) {
    bgSync.again = true;
    return;
  }
  bgSync.busy = true;
  FS.syncfs(false, function (err) {
    bgSync.busy = false;
    if (err) {
      bgSync.failed++;
      console.warn('Bubble Grove: the progress could not be kept in this browser (' + err + ')');
    } else {
      bgSync.done++;
    }
    if (bgSync.again) {
      bgSync.again = false;
      Module['bgSyncData']();
    }
  });
};
// For the page's tests: whether every copy asked for has finished, and how many have.
Module['bgSyncIdle'] = function () { return !bgSync.busy && !bgSync.again; };
Module['bgSyncCount'] = function () { return bgSync.done; };
