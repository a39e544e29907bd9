#pragma once

// libloopconv is built with hidden visibility: only what carries LOOPCONV_API (classes,
// exception types, free functions of the public headers) is exported from the shared library.
#define LOOPCONV_API __attribute__((visibility("default")))
