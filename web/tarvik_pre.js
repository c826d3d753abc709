// Runs inside the game's script before main: the per-user folder (the save file with the
// options and records) lives on the browser's IndexedDB. It is read in before main starts,
// and copied back after each save (Platform::user_data_written).
// HOME is /home/web_user in the browser, so this is the folder the game looks for.
var TARVIK_USER_DIR = '/home/web_user/.local/share/tarvik';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree(TARVIK_USER_DIR);
  FS.mount(IDBFS, {}, TARVIK_USER_DIR);
  addRunDependency('tarvik-user-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Platform: cannot read the saved user folder (' + error + ')');
    removeRunDependency('tarvik-user-data');
  });
});

// One copy at a time; a save made while one is under way is copied once it ends.
var tarvikUserDataSyncing = false;
var tarvikUserDataDirty = false;
Module['tarvikSyncUserData'] = function () {
  if (tarvikUserDataSyncing) {
    tarvikUserDataDirty = true;
    return;
  }
  tarvikUserDataSyncing = true;
  FS.syncfs(false, function (error) {
    tarvikUserDataSyncing = false;
    if (error) console.warn('Platform: cannot store the user folder (' + error + ')');
    else console.log('Platform: user folder stored');
    if (tarvikUserDataDirty) {
      tarvikUserDataDirty = false;
      Module['tarvikSyncUserData']();
    }
  });
};
