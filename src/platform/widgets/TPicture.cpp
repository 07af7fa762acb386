/*
 * Makes the bitmap on first request and reports its making and every later change.
 */
#include "TPicture.h"

TBitmap* TPicture::Bitmap() {
    if (!m_bitmap) {
        m_bitmap = std::make_unique<TBitmap>();
        m_bitmap->OnChange = [this](TObject*) { Changed(); };
        Changed();
    }
    return m_bitmap.get();
}
