// A unit's blob shadow, following the unit's lean (INSTANCE_CUSTOM as in Unit.shader);
// the disc's vertex alpha fades it from the middle to the rim, the instance colour holds
// its darkness.
shader_type spatial;
render_mode unshaded, blend_mix, depth_draw_never, cull_disabled, shadows_disabled, world_vertex_coords;

uniform float speed = 9.0;

void vertex() {
	float ph = INSTANCE_CUSTOM.x + TIME * speed;
	VERTEX += vec3(INSTANCE_CUSTOM.z, 0.0, INSTANCE_CUSTOM.w) * (0.08 * sin(ph));
}

void fragment() {
	ALBEDO = vec3(0.0);
	ALPHA = COLOR.a;
}
