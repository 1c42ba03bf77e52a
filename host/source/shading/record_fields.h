// Copying between the records' fields, whatever their element types: the
// layouts keep vertex data in floats or doubles and some lack the sub-pixel
// position or the thread number.
#ifndef HOST_SOURCE_SHADING_RECORD_FIELDS_H
#define HOST_SOURCE_SHADING_RECORD_FIELDS_H

#include <cstddef>
#include <type_traits>

namespace host::shading::fields {

template <class T, class = void>
struct HasSubPixel : std::false_type {};
template <class T>
struct HasSubPixel<T, std::void_t<decltype(T::subsx)>> : std::true_type {};

template <class T, class = void>
struct HasThread : std::false_type {};
template <class T>
struct HasThread<T, std::void_t<decltype(T::thread)>> : std::true_type {};

// Any indexable source of N elements into an array of N.
template <class To, std::size_t N, class From>
void copy(To (&to)[N], const From &from) {
  for (std::size_t i = 0; i < N; ++i) to[i] = static_cast<To>(from[i]);
}

template <class To, std::size_t N, std::size_t M, class From>
void copyRows(To (&to)[N][M], const From &from) {
  for (std::size_t i = 0; i < N; ++i) copy(to[i], from[i]);
}

}  // namespace host::shading::fields

#endif
