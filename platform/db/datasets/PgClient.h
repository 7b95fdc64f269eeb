// The PostgreSQL client library is loaded on first use (PgClient.cpp).
#pragma once

namespace vesk {

// Loads the client library once; EDatabaseError saying why when it cannot be loaded. Call it
// before the first PQ… function.
void LoadPgClient();

}  // namespace vesk
