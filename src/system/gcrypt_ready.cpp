#include "system/gcrypt_ready.h"

#include <gcrypt.h>

namespace brimlet {

// A function-local static makes this thread-safe without global state of our own. Nothing here
// is secret enough for libgcrypt's locked secure memory: it only hashes and verifies.
void ensure_gcrypt_ready() {
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
}

}  // namespace brimlet
