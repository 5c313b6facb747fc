// Version: the version and build number shown on the main menu.
#pragma once

class Version {
public:
    static const char* getVersion() { return "1.0"; }
    static int getBuild() { return 157; }
};
