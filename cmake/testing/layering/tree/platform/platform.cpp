int platformPart() { return 1; }
