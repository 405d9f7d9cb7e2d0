#pragma once

class QL_GcodeInterface;

// Prints what the kerfgen plug-in counted for its job or program.
void printKerfgenCounters(QL_GcodeInterface *plugin);
