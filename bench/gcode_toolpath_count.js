// Runs one G-code file through the npm package gcode-toolpath and prints the
// number of motions it found and the time it took. Used by read_compare.sh.
'use strict';
const Toolpath = require('gcode-toolpath');

const file = process.argv[2];
let motions = 0;
const toolpath = new Toolpath({
    addLine: () => { ++motions; },
    addArcCurve: () => { ++motions; },
});
const started = process.hrtime.bigint();
toolpath.loadFromFile(file, (err) => {
    if (err) {
        console.error(err);
        process.exit(1);
    }
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    console.log(`motions ${motions} seconds ${seconds.toFixed(3)}`);
});
