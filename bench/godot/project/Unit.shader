// A unit's part, moved on the GPU: the whole unit leans into the wall and back and hops
// a little, the arms swing round the shoulder, the feet step, each unit on a phase of its
// own (INSTANCE_CUSTOM: phase, part kind, the unit's forward x and z). Lit like the
// game's: per vertex, Lambert, a soft Blinn highlight; no floor shadow falls on a unit.
shader_type spatial;
render_mode vertex_lighting, diffuse_lambert, specular_blinn, cull_back, shadows_disabled, world_vertex_coords;

uniform vec4 albedo : hint_color = vec4(1.0);
uniform float roughness = 1.0;
uniform float specular = 0.1;
uniform float speed = 9.0;

vec3 turn(vec3 v, vec3 axis, float a) {
	return v * cos(a) + cross(axis, v) * sin(a) + axis * dot(axis, v) * (1.0 - cos(a));
}

void vertex() {
	float ph = INSTANCE_CUSTOM.x + TIME * speed;
	float kind = INSTANCE_CUSTOM.y;
	vec3 fwd = vec3(INSTANCE_CUSTOM.z, 0.0, INSTANCE_CUSTOM.w);
	vec3 pivot = WORLD_MATRIX[3].xyz;
	if (kind > 0.5 && kind < 2.5) {
		float a = 0.6 * sin(kind < 1.5 ? ph : ph + 3.14159);
		vec3 axis = normalize(WORLD_MATRIX[0].xyz);
		VERTEX = pivot + turn(VERTEX - pivot, axis, a);
		NORMAL = turn(NORMAL, axis, a);
	} else if (kind > 2.5) {
		float q = kind < 3.5 ? ph : ph + 3.14159;
		VERTEX += vec3(0.0, 0.03 * max(sin(q), 0.0), 0.0) + fwd * (0.05 * cos(q));
	}
	VERTEX += fwd * (0.08 * sin(ph)) + vec3(0.0, 0.04 * abs(sin(ph)), 0.0);
	if (!OUTPUT_IS_SRGB) {
		COLOR.rgb = mix(pow((COLOR.rgb + vec3(0.055)) * (1.0 / (1.0 + 0.055)), vec3(2.4)), COLOR.rgb * (1.0 / 12.92), lessThan(COLOR.rgb, vec3(0.04045)));
	}
}

void fragment() {
	ALBEDO = albedo.rgb * COLOR.rgb;
	METALLIC = 0.0;
	ROUGHNESS = roughness;
	SPECULAR = specular;
}
