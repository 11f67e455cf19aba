#pragma once
// For headers that declare DescribeFields; the .cpp that defines it includes fields.h.
namespace sp {
template <class T> class Fields;
}
