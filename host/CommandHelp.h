#pragma once

// What `quorlex-host help <command>` says about a command beyond its
// synopsis, or null for a command without a description.
const char *commandHelp(const char *name);
