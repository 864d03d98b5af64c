#pragma once

/// Whether the papers can print a character: every printed document is set in DejaVu Sans
/// (KVTCaratterePredefinitoStampa, the templates' style), and a character the font lacks in its
/// regular or its bold face prints as an empty box. Latin, Greek, Cyrillic, Armenian, Georgian and
/// Hebrew letters, the usual punctuation, currency and arrows print; Chinese, Japanese and Korean
/// characters, and most emoji, do not.
bool KVTCarattereStampabile(char32_t codice);
