#pragma once
// How qvlib.exe writes its text, one way for all it writes to a stream: to a
// console in the console's own characters (WriteConsoleW); redirected to a
// file or a pipe as UTF-8, or GBK when asked with --encoding gbk.
#include <string>
#include <vector>

enum class RedirectedEncoding { Utf8, Gbk };

// Takes "--encoding utf-8|gbk" out of the arguments, wherever it stands;
// false with a message for a missing or unknown value.
bool TakeEncodingOption(std::vector<std::wstring>& args, RedirectedEncoding& encoding, std::wstring& message);
