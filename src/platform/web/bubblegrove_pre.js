// bubblegrove_pre.js -- runs inside the game's module before main(): the save folder /save is restored from the
// browser's IndexedDB before the game starts, and copied back whenever the game asks (after every save and
// when the page is hidden). One copy runs at a time; a request during one makes one more afterwards.
//
// Tabs of one browser share that storage, and each holds a whole copy of the folder in memory: a tab that
// copied its folder over the storage would wipe what another had saved since. So one tab at a time owns the
// save (a Web Lock): the tab in front asks for it, a tab being hidden hands it on once its copy is stored, and
// a tab that gets it first reads the storage again and lets the game merge what it had (bg_web_save_taken).
// A tab that does not own the save says so on its screen and copies nothing.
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

var BG_SAVE_LOCK = 'bubble-grove-save';
// Without Web Locks (an old browser) every tab owns the save, as before.
var bgSave = { owner: !(typeof navigator !== 'undefined' && navigator.locks), asking: null, release: null,
               taking: false };
var bgSync = { busy: false, again: false, done: 0, failed: 0, then: [], failing: false, retry: null };
// What the desktop game tells the player of its own saves, said by the page of its copy to the browser's storage
// (a full or refused storage, a private window): the game's own save into the page's memory does not fail.
var BG_SYNC_FAILED = 'Could not save your progress - trying again';
var BG_SYNC_AGAIN = 'Your progress is saved';

function bgTell(text) {
  if (Module['bgTell']) Module['bgTell'](text);
}

function bgShowElsewhere(show) {
  var note = typeof document !== 'undefined' && document.getElementById('elsewhere');
  if (note) note.hidden = !show;
}

Module['bgSyncData'] = function () {
  // Not this tab's save: nothing is copied; what changed is merged when the save comes here.
  if (!bgSave.owner) {
    bgSync.then.splice(0).forEach(function (f) { f(); });
    return;
  }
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
      // The player hears of it once, and the copy is tried again until it works.
      if (!bgSync.failing) bgTell(BG_SYNC_FAILED);
      bgSync.failing = true;
      if (!bgSync.retry) {
        bgSync.retry = setTimeout(function () {
          bgSync.retry = null;
          if (bgSync.failing) Module['bgSyncData']();
        }, 10000);
      }
    } else {
      bgSync.done++;
      if (bgSync.failing) bgTell(BG_SYNC_AGAIN);
      bgSync.failing = false;
    }
    if (bgSync.again) {
      bgSync.again = false;
      Module['bgSyncData']();
      return;
    }
    bgSync.then.splice(0).forEach(function (f) { f(); });
  });
};

// Copies the folder, then calls `done` (at once when this tab does not own the save).
function bgSyncThen(done) {
  bgSync.then.push(done);
  if (!bgSync.busy) Module['bgSyncData']();
}

// The tab is in front: it asks for the save, and waits while another tab holds it.
Module['bgWantSave'] = function () {
  if (bgSave.owner || bgSave.asking || bgSave.taking || typeof navigator === 'undefined' || !navigator.locks) return;
  var asking = new AbortController();
  bgSave.asking = asking;
  navigator.locks.request(BG_SAVE_LOCK, { signal: asking.signal }, function () {
    bgSave.asking = null;
    bgSave.taking = true;
    return new Promise(function (release) {
      bgSave.release = release;
      // The tab that held the save may have stored more since this one read it: read it again, then merge.
      FS.syncfs(true, function (err) {
        if (err) console.warn('Bubble Grove: the saved progress could not be read again (' + err + ')');
        bgSave.taking = false;
        bgSave.owner = true;
        bgShowElsewhere(false);
        Module['_bg_web_save_taken']();
        Module['bgSyncData']();
      });
    });
  }).catch(function () {
    // Asked no more (the tab was hidden while it waited).
    if (bgSave.asking === asking) bgSave.asking = null;
  });
  // Held by another tab: this one says so while it waits.
  navigator.locks.query().then(function (q) {
    var elsewhere = q.held.some(function (l) { return l.name === BG_SAVE_LOCK; });
    if (elsewhere && !bgSave.owner && !bgSave.taking) bgShowElsewhere(true);
  });
};

// The tab is being hidden, after the game saved: what changed is stored, then the save is handed on.
Module['bgPageHidden'] = function () {
  if (bgSave.asking) {
    bgSave.asking.abort();
    bgSave.asking = null;
  }
  bgSyncThen(function () {
    if (!bgSave.owner || document.visibilityState !== 'hidden') return;
    bgSave.owner = false;
    var release = bgSave.release;
    bgSave.release = null;
    if (release) release();
  });
};

// For the page's tests: whether every copy asked for has finished, how many have, and whether this tab owns
// the save.
Module['bgSyncIdle'] = function () { return !bgSync.busy && !bgSync.again; };
Module['bgSyncCount'] = function () { return bgSync.done; };
Module['bgOwnsSave'] = function () { return bgSave.owner; };
