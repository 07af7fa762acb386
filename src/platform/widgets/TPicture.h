#pragma once

#include "TBitmap.h"
#include "TComponent.h"
#include "TTypes.h"

#include <memory>

// What an image control shows: empty, or a bitmap. Asking for Bitmap makes an empty (0 x 0)
// one if there is none yet.
class TPicture : public TObject {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TBitmap* Bitmap();
    // The bitmap if there is one, else nullptr; never makes one.
    TBitmap* Graphic() const { return m_bitmap.get(); }

    // Called after the bitmap was made, resized or drawn on.
    TNotifyEvent OnChange;

private:
    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    std::unique_ptr<TBitmap> m_bitmap;
};
