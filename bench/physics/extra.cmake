# The comparison backend for the physics benchmark (Debian's libbullet-dev).
target_include_directories(bench_physics SYSTEM PRIVATE /usr/include/bullet)
target_link_libraries(bench_physics PRIVATE BulletCollision LinearMath)
