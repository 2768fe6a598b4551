// Owner of the shared test header (TestPch.h); no code of its own.
