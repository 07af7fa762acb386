#pragma once

// UXMAR_ADDRESS_SANITIZER is defined where the test is built with AddressSanitizer, whose own
// memory changes what a test can measure or limit.
#if defined(__SANITIZE_ADDRESS__)
#define UXMAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UXMAR_ADDRESS_SANITIZER 1
#endif
#endif
